/*
 * Shows a combo of the three TKxTls modes next to a CA file box and a browse button, and converts
 * between these widgets and a TKxTls value. Any edit emits changed(). The CA box and its button
 * are enabled only while the verifying mode is selected.
 */
#include "admin/SslSettingsWidget.h"

#include "forms/Glyphs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TSslSettingsWidget::TSslSettingsWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    cmbSsl = new QComboBox(this);
    cmbSsl->setObjectName(QStringLiteral("cmbSsl"));
    // Each item carries its TKxTls mode as int data, which tls() and setTls read back, so the
    // order of the items does not matter.
    cmbSsl->addItem(QStringLiteral("Tidak"), int(TKxTls::Off));
    cmbSsl->addItem(QStringLiteral("Wajib"), int(TKxTls::Required));
    cmbSsl->addItem(QStringLiteral("Wajib + periksa sertifikat"), int(TKxTls::Verify));
    cmbSsl->setToolTip(QStringLiteral("Enkripsi jalur ke server. \"Wajib\": koneksi tanpa enkripsi ditolak. "
                                      "\"Wajib + periksa sertifikat\": sertifikat server juga diperiksa dengan file CA."));
    edtSslCa = new QLineEdit(this);
    edtSslCa->setObjectName(QStringLiteral("edtSslCa"));
    edtSslCa->setPlaceholderText(QStringLiteral("File CA (ca.pem)"));
    btnSslCa = new QToolButton(this);
    btnSslCa->setIcon(Glyph(glSearch));
    btnSslCa->setToolTip(QStringLiteral("Pilih file CA"));
    layout->addWidget(cmbSsl);
    layout->addWidget(edtSslCa, 1);
    layout->addWidget(btnSslCa);
    // The enabled state is updated before changed() is emitted, so listeners already see the new
    // state.
    connect(cmbSsl, &QComboBox::currentIndexChanged, this, [this] {
        updateState();
        emit changed();
    });
    connect(edtSslCa, &QLineEdit::textChanged, this, &TSslSettingsWidget::changed);
    connect(btnSslCa, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("File CA"), edtSslCa->text(),
                                                          QStringLiteral("Sertifikat (*.pem *.crt);;Semua file (*)"));
        if (!file.isEmpty())
            edtSslCa->setText(file);
    });
    // Sets the initial state: with the first item selected, the CA box and button start disabled.
    updateState();
}

TKxTls TSslSettingsWidget::tls() const
{
    TKxTls t;
    t.mode = TKxTls::Mode(cmbSsl->currentData().toInt());
    // The CA path is returned, trimmed, in every mode, even where it is not used.
    t.caFile = edtSslCa->text().trimmed();
    return t;
}

void TSslSettingsWidget::setTls(const TKxTls &tls)
{
    // An unknown mode makes findData return -1, so the first item ("Tidak") is chosen. These
    // programmatic changes can emit changed() through the combo and line edit signals.
    cmbSsl->setCurrentIndex(std::max(0, cmbSsl->findData(int(tls.mode))));
    edtSslCa->setText(tls.caFile);
    updateState();
}

void TSslSettingsWidget::updateState()
{
    const bool verify = cmbSsl->currentData().toInt() == int(TKxTls::Verify);
    edtSslCa->setEnabled(verify);
    btnSslCa->setEnabled(verify);
}

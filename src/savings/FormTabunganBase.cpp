/*
 * Lays out what every savings form shares inside one group box: the document head rows, then the
 * pilgrim search row. It also gives helpers that subclasses use to add their amount box and print
 * check boxes to the same group. A pilgrim picked through the search and a preset pilgrim both
 * reach the subclass through the pure virtual setPeserta. Each clear proposes a new document
 * number from the database.
 */
#include "savings/FormTabunganBase.h"

#include "access/FormDocumentHead.h"
#include "access/KaryawanPicker.h"
#include "forms/FormRoutines.h"
#include "forms/MoneyEdit.h"
#include "pilgrims/FormDataPeserta.h"
#include "units/DocumentNumbers.h"
#include "units/KxDB.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

TfrmTabunganBase::TfrmTabunganBase(QWidget *parent, const QString &groupCaption)
    : TfrmTransaksi(parent)
{
    auto *outer = new QVBoxLayout(pnlTrans);
    outer->setContentsMargins(0, 0, 0, 0);
    group = new QGroupBox(groupCaption, pnlTrans);
    outer->addWidget(group);
    outer->addStretch();
    form = new QFormLayout(group);

    head = new TDocumentHead(group, {.nomorLength = 25, .clockSetsDate = true, .karyawanOnButton = true});
    edtNomor = head->edtNomor;
    tanggal = head->tanggal;
    karyawan = head->karyawan;
    peserta = MakeSearchField(group, QStringLiteral("edtPeserta"), QStringLiteral("btnCariPeserta"));
    SetFieldWidget(peserta.button, QStringLiteral("idpeserta"));
    // The head rows go in before the pilgrim row, and subclasses append their own rows after both.
    head->addRows(form);
    form->addRow(QStringLiteral("Peserta"), peserta.row);

    // The search runs only when the form is not view-only. A successful pick passes the id and
    // name to the subclass's setPeserta.
    bindPick<TDataPeserta>(
        peserta,
        [this](const QString &text, TDataPeserta &picked) { return !viewOnly() && CariPeserta(text, picked); },
        [this](const TDataPeserta &picked) { setPeserta(picked.id, picked.nama); });
}

MoneyEdit *TfrmTabunganBase::makeNominal()
{
    auto *edit = new MoneyEdit(group);
    edit->setObjectName(QStringLiteral("edtNominal"));
    edit->setDecimals(2);
    SetFieldWidget(edit, QStringLiteral("nominal"));
    return edit;
}

QCheckBox *TfrmTabunganBase::makePrintCheck(const QString &caption, const QString &name)
{
    auto *check = new QCheckBox(caption, group);
    check->setObjectName(name);
    return check;
}

// This only stores the pilgrim; nothing is shown until a subclass's _OnClearForm calls
// showPresetPeserta.
void TfrmTabunganBase::presetPeserta(const QVariant &idPeserta, const QString &nama)
{
    m_presetPeserta = idPeserta;
    m_presetNama = nama;
}

void TfrmTabunganBase::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    // A new number is proposed on every clear and kept in m_nomorUsulan, which the subclasses send
    // along with the typed number when they save.
    m_nomorUsulan = ProposeDocumentNumber(*KxDB->FDBCon, dkTabunganPeserta);
    head->startNew(m_nomorUsulan);
}

void TfrmTabunganBase::showPresetPeserta()
{
    setPeserta(m_presetPeserta, m_presetNama);
}

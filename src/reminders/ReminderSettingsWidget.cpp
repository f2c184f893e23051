/*
 * Builds the reminders page of the program settings: spin boxes and a check box for the numbers,
 * and one text editor that all message templates share behind a kind selector. m_templates holds
 * the text of every kind, while the editor holds the live text of the kind in m_shownKind.
 * templateChosen copies the editor back before switching, and settings() reads the shown kind from
 * the editor. gather validates the values and adds the row text under "pengingat".
 */
#include "reminders/ReminderSettingsWidget.h"

#include "reminders/ReminderMessage.h"
#include "units/KxDB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox *settingSpin(QWidget *parent, int minimum, int maximum, const QString &suffix)
{
    auto *spin = new QSpinBox(parent);
    // These ranges repeat those in NumberSettings (ReminderSettings.cpp). A spin box clamps to its
    // range, so the two have to change together.
    spin->setRange(minimum, maximum);
    spin->setSuffix(suffix);
    spin->setMinimumWidth(90);
    spin->setMaximumWidth(100);
    return spin;
}

} // namespace

TReminderSettingsWidget::TReminderSettingsWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pgPengingat"));
    auto *layout = new QHBoxLayout(this);
    auto *numbers = new QGroupBox(QStringLiteral("Diingatkan bila"), this);
    auto *form = new QFormLayout(numbers);
    spnCicilanSebelum = settingSpin(numbers, 0, 365, QStringLiteral(" hari"));
    spnCicilanSesudah = settingSpin(numbers, 0, 365, QStringLiteral(" hari"));
    spnBulanKeDepan = settingSpin(numbers, 1, 24, QStringLiteral(" bulan"));
    spnMasaBerlaku = settingSpin(numbers, 0, 24, QStringLiteral(" bulan"));
    spnDokumenHari = settingSpin(numbers, 0, 365, QStringLiteral(" hari"));
    chkCekMedis = new QCheckBox(QStringLiteral("Ingatkan yang belum cek medis"), numbers);
    spnKuotaPersen = settingSpin(numbers, 1, 100, QStringLiteral(" %"));
    spnJurnalHari = settingSpin(numbers, 0, 3650, QStringLiteral(" hari"));
    form->addRow(QStringLiteral("Cicilan: sebelum batas"), spnCicilanSebelum);
    form->addRow(QStringLiteral("Cicilan: sesudah batas"), spnCicilanSesudah);
    form->addRow(QStringLiteral("Paspor, barang: berangkat dalam"), spnBulanKeDepan);
    form->addRow(QStringLiteral("Paspor berlaku setelah pulang"), spnMasaBerlaku);
    form->addRow(QStringLiteral("Dokumen: sebelum berangkat"), spnDokumenHari);
    form->addRow(chkCekMedis);
    form->addRow(QStringLiteral("Kuota terisi"), spnKuotaPersen);
    form->addRow(QStringLiteral("Jurnal pending lebih dari"), spnJurnalHari);
    numbers->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    layout->addWidget(numbers);

    auto *messages = new QGroupBox(QStringLiteral("Template pesan"), this);
    auto *v = new QVBoxLayout(messages);
    cboTemplate = new QComboBox(messages);
    for (int kind = 0; kind < ReminderKindCount; ++kind)
        cboTemplate->addItem(ReminderKindCaption(kind));
    mmoTemplate = new QPlainTextEdit(messages);
    // A message is read as a whole: wide enough for a sentence a line.
    mmoTemplate->setMinimumWidth(290);
    auto *hint = new QLabel(QStringLiteral("Isian: ") + ReminderPlaceholders().join(QLatin1Char(' ')), messages);
    hint->setWordWrap(true);
    v->addWidget(cboTemplate);
    v->addWidget(mmoTemplate, 1);
    v->addWidget(hint);
    layout->addWidget(messages, 1);

    // This is connected before showSettings fills the page. showSettings does not change the combo
    // index, so templateChosen does not fire while loading.
    connect(cboTemplate, &QComboBox::currentIndexChanged, this, &TReminderSettingsWidget::templateChosen);
    // Without an open database connection the page shows the built-in defaults.
    if (KxDB && KxDB->FDBCon->isOpen())
        showSettings(LoadReminderSettings(*KxDB->FDBCon));
    else
        showSettings(TReminderSettings());
}

void TReminderSettingsWidget::showSettings(const TReminderSettings &s)
{
    spnCicilanSebelum->setValue(s.cicilanSebelum);
    spnCicilanSesudah->setValue(s.cicilanSesudah);
    spnBulanKeDepan->setValue(s.bulanKeDepan);
    spnMasaBerlaku->setValue(s.masaBerlakuBulan);
    spnDokumenHari->setValue(s.dokumenHari);
    chkCekMedis->setChecked(s.cekMedis);
    spnKuotaPersen->setValue(s.kuotaPersen);
    spnJurnalHari->setValue(s.jurnalHari);
    // An empty template shows the default one, which the agency edits.
    for (int kind = 0; kind < ReminderKindCount; ++kind)
        m_templates[std::size_t(kind)] = s.templateOf(kind);
    // The editor follows whatever kind the combo shows, so m_shownKind is reset to that index
    // before the editor is filled.
    m_shownKind = cboTemplate->currentIndex();
    mmoTemplate->setPlainText(m_templates[std::size_t(m_shownKind)]);
}

void TReminderSettingsWidget::templateChosen(int kind)
{
    if (kind < 0 || kind >= ReminderKindCount)
        return;
    // Saves the edit of the kind being left before the editor shows the new one; without this,
    // switching kinds would lose the typed text.
    m_templates[std::size_t(m_shownKind)] = mmoTemplate->toPlainText();
    m_shownKind = kind;
    mmoTemplate->setPlainText(m_templates[std::size_t(kind)]);
}

TReminderSettings TReminderSettingsWidget::settings() const
{
    TReminderSettings s;
    s.cicilanSebelum = spnCicilanSebelum->value();
    s.cicilanSesudah = spnCicilanSesudah->value();
    s.bulanKeDepan = spnBulanKeDepan->value();
    s.masaBerlakuBulan = spnMasaBerlaku->value();
    s.dokumenHari = spnDokumenHari->value();
    s.cekMedis = chkCekMedis->isChecked();
    s.kuotaPersen = spnKuotaPersen->value();
    s.jurnalHari = spnJurnalHari->value();
    s.templates = m_templates;
    // m_templates holds the shown kind's text only as of the last switch, so the editor's current
    // text overrides it.
    s.templates[std::size_t(m_shownKind)] = mmoTemplate->toPlainText();
    // The default text is stored as "none", so that a better default of a
    // later version reaches the agency that never changed it.
    for (int kind = 0; kind < ReminderKindCount; ++kind)
        if (s.templates[std::size_t(kind)].trimmed() == DefaultReminderTemplate(kind).trimmed())
            s.templates[std::size_t(kind)].clear();
    return s;
}

void TReminderSettingsWidget::gather(QMap<QString, QString> &rows) const
{
    const TReminderSettings s = settings();
    // Validation runs before the insert, so rows gets the reminder row only when every number is
    // in range and every template fits.
    ValidateReminderSettings(s);
    rows.insert(ReminderSettingsRow(), ReminderSettingsText(s));
}

#pragma once

#include "reminders/ReminderSettings.h"

#include <QMap>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QSpinBox;

// The page "Pengingat" of the program settings: the days, months and
// percentage the reminders look at, and the message template of each kind
// with its placeholders.
class TReminderSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TReminderSettingsWidget(QWidget *parent = nullptr);

    void showSettings(const TReminderSettings &settings);
    TReminderSettings settings() const;
    // Checks the values (EValidation) and adds the settings row.
    void gather(QMap<QString, QString> &rows) const;

    QSpinBox *spnCicilanSebelum;
    QSpinBox *spnCicilanSesudah;
    QSpinBox *spnBulanKeDepan;
    QSpinBox *spnMasaBerlaku;
    QSpinBox *spnDokumenHari;
    QCheckBox *chkCekMedis;
    QSpinBox *spnKuotaPersen;
    QSpinBox *spnJurnalHari;
    QComboBox *cboTemplate;
    QPlainTextEdit *mmoTemplate;

private:
    void templateChosen(int kind);

    std::array<QString, ReminderKindCount> m_templates;
    int m_shownKind = 0;
};

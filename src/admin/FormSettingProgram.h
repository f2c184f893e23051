#pragma once

#include "forms/FormDialog.h"

#include <QByteArray>
#include <functional>
#include <vector>

struct ProgramSettingsInput;

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;
class QTabWidget;

// "Setting Program": the company data printed on every document, the
// logo, the prefixes of the document numbers and the application settings.
class TfrmSettingProgram : public TfrmDialog
{
    Q_OBJECT
public:
    explicit TfrmSettingProgram(QWidget *parent = nullptr, const QIcon &icon = QIcon());

    QTabWidget *pgcSetting;
    QLineEdit *edtNamaCompany;
    QPlainTextEdit *mmoAlamatCompany;
    QLineEdit *edtTelp;
    QLineEdit *edtFax;
    QLineEdit *edtEmail;
    QLineEdit *edtWebsite;
    QLineEdit *edtHotline;
    QLineEdit *edtKota;
    QLineEdit *edtDirektur;
    QLineEdit *edtNoIjin;
    QLabel *imgLogo;
    QTableWidget *grdNota;
    QLineEdit *edtAkuntansi;
    QSpinBox *spnBatasPelunasan;

    // Loads a JPEG file as the new logo (scaled to 400 pixels at most).
    void loadLogo(const QString &fileName);
    void clearLogo();
    QByteArray logoBytes() const { return m_logo; }

protected:
    void okClicked() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The pages the subsystems added (SettingProgramPages), in their order.
    std::vector<QWidget *> extraPages;

private:
    void buildCompanyPage();
    void buildNotaPage();
    void buildSettingPage();
    void showSettings();
    void showLogo();

    QByteArray m_logo;
};

// A page another subsystem adds to the dialog (the reminders' page): made
// with the dialog, and gathered into the input when OK is pressed (an
// EValidation it raises keeps the dialog open with its message); its rows
// are stored in the transaction of the other settings.
struct TSettingProgramPage
{
    QString caption;
    std::function<QWidget *(QWidget *parent)> create;
    std::function<void(QWidget *page, ProgramSettingsInput &input)> gather;
};
std::vector<TSettingProgramPage> &SettingProgramPages();

// Needs the view right of the program settings; shows the dialog modally.
void ShowProgramSettings(QWidget *parent = nullptr, const QIcon &icon = QIcon());

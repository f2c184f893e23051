#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <array>

class TKxConnection;

// Saving the program settings: the company texts, the logo, the
// application settings and the document prefixes, all in one transaction.
struct ProgramSettingsInput
{
    std::array<QString, 10> company;
    QByteArray logo;                 // JPEG bytes, empty for no logo
    QString accountingProgram;
    int paymentDeadlineDays = 0;
    QMap<int, QString> prefixes;     // document kind -> prefix, only the changed ones
    // Further settings rows of the subsystems' pages (name -> text in the
    // layout of the settings rows), stored in the same transaction.
    QMap<QString, QString> rows;
};

// Checks the required company fields (raising EValidation with the
// field's message) and the acting user's right of the settings menu
// (ENoRight), and stores everything; the program-wide settings take the
// new values once the transaction committed.
void SaveProgramSettings(TKxConnection &connection, const ProgramSettingsInput &input);

// The largest logo that fits the settings column.
constexpr int MaxLogoBytes = 60000;

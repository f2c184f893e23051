#pragma once

#include "reminders/ReminderLine.h"

#include <QString>
#include <QStringList>

// The short message a clerk copies from a reminder line and sends the
// pilgrim (or keeps for the office) himself: the kind's template from the
// program settings with its placeholders filled. The program sends
// nothing anywhere.
//
// Placeholders: {nama} {nomor} {paket} {jumlah} (per currency in figures,
// "USD 1.250,50 dan IDR 500.000") {terbilang} (the same in words)
// {titipan} {batas} (the deadline, "10 Maret 2027") {hari} ("10 hari
// lagi", "hari ini", "lewat 3 hari") {keterangan} {perusahaan} {telp}.
// The text is filled in one pass: a value that holds a brace or quotes
// (a name like 'Abdul "Ucok" {paket}') stays exactly as it is.
struct TReminderSender
{
    QString perusahaan;
    QString telp;
};

QStringList ReminderPlaceholders();
QString ReminderMessage(const TReminderLine &line, const QString &templateText, const TReminderSender &sender);

// "USD 1.250,50 dan IDR 500.000" and its words.
QString ReminderAmountsText(const std::vector<TReminderAmount> &amounts);
QString ReminderAmountsWords(const std::vector<TReminderAmount> &amounts);
// "10 hari lagi", "hari ini", "lewat 3 hari".
QString ReminderDaysText(int hari);

#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// What the stock documents (receipts, opening balances, stock takes)
// share.

// The date of a new document as an SQL literal: the date and time the form
// showed, or the server's clock when none was given (jelavactl without
// "tanggal").
QString DocumentDateLiteral(const QDateTime &tanggal);

// Runs the checks of one line of a document; a refusal names its line:
// "Jumlah harus diisi (baris 2)".
void CheckLine(int number, const std::function<void()> &checks);

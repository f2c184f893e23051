#pragma once

#include <QString>
#include <functional>

// The question before input that is not saved yet would be dropped (Esc,
// closing a tab, logout, "Keluar"): "Data belum disimpan. Simpan
// perubahan?" with Ya, Tidak and Batal (Esc).
enum NSaveAnswer { saYes = 0, saNo = 1, saCancel = 2 };

NSaveAnswer AskSaveChanges(const QString &text);

// Answers the question instead of a message box (tests); empty: the box,
// or, without a graphical message handler, "Tidak".
extern std::function<NSaveAnswer(const QString &)> SaveQuestionHandler;

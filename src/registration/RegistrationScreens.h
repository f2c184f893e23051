#pragma once

// Registers the openers of the registration and payment screens under the
// names of the main window's actions: "Daftar Baru" (_Pendaftaran), "Data
// Piutang" (_PiutangPeserta) and "Bayar Piutang" (_PesertaBayar). Called
// once by the main window at start-up.
void RegisterRegistrationScreens();

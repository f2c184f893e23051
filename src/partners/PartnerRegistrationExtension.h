#pragma once

// The partners' part in the life of a registration, installed once at
// start-up by every program (the main window's and jelavactl): a
// registration counted "Ditotal per paket" leaves its booking's totals
// when it is cancelled and comes back when the cancellation is undone.
void RegisterPartnerExtension();

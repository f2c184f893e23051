#pragma once

// The savings' screens under their main-window action ("_TabunganPeserta")
// and the savings page of the pilgrim register.
void RegisterSavingsScreens();

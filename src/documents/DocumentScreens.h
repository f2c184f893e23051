#pragma once

// Registers the openers of the passport, visa and insurance screens under
// the names of the main window's actions (_DataPermohonanPaspor,
// _UrusPaspor, _HasilPaspor, _DataUrusPaspor and their Visa and Asuransi
// namesakes). Called once by the main window at start-up.
void RegisterDocumentScreens();

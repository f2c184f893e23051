#pragma once

// The medical checks' screens under their main-window action ("_CekMedis").
void RegisterMedicalScreens();

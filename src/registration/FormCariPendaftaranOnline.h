#pragma once

#include "forms/FormData.h"

#include <QVariant>

// "Pendaftaran Online": the online registrations no registration was made
// from yet, to take one over into a new registration.
class TfrmCariPendaftaranOnline : public TfrmData
{
    Q_OBJECT
public:
    explicit TfrmCariPendaftaranOnline(QWidget *parent = nullptr);
};

// The picked online registration's id, null when nothing was picked.
QVariant CariPendaftaranOnline();

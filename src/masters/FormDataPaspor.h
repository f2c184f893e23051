#pragma once

#include "masters/FormDataRiwayatDokumen.h"

// Passports of a participant: the history of the passports they held.
class TfrmDataPaspor : public TfrmDataRiwayatDokumen
{
    Q_OBJECT
public:
    explicit TfrmDataPaspor(QWidget *parent = nullptr);
    static TRiwayatDokumenSetup Setup();
};

struct TDataPaspor : TDataRiwayatDokumen
{
};

// The passport history of a participant as a modal window; a null id
// lets the user search the participant first.
void ShowRiwayatPaspor(const QVariant &idPeserta);
// Pick dialog over the passports of a participant.
bool CariPaspor(const QVariant &idPeserta, const QString &keyword, TDataPaspor &result);

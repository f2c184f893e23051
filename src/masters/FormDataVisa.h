#pragma once

#include "masters/FormDataRiwayatDokumen.h"

// Visas of a participant: the history of the visas they were given.
class TfrmDataVisa : public TfrmDataRiwayatDokumen
{
    Q_OBJECT
public:
    explicit TfrmDataVisa(QWidget *parent = nullptr);
    static TRiwayatDokumenSetup Setup();
};

struct TDataVisa : TDataRiwayatDokumen
{
};

// Pick dialog over the visas of a participant.
bool CariVisa(const QVariant &idPeserta, const QString &keyword, TDataVisa &result);

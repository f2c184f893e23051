#pragma once

#include "forms/FormData.h"

// "Data Akun": the leaf accounts of the accounting database's chart (those
// that are no other account's parent), the picker of the journal settings.
// The chart belongs to the accounting application: this list only reads it.
class TfrmAkunUnit : public TfrmData
{
    Q_OBJECT
public:
    explicit TfrmAkunUnit(QWidget *parent = nullptr);
};

// The picked account; an empty kode when nothing was picked.
struct TDataAkun
{
    QString kode;
    QString namaakun;
    QString kategori;
    QString jeniscoa;
};

// The account picker (search text, or "NewData"): connects the accounting
// database first when it is not (offering its settings), and returns
// nothing when it stays unconnected.
TDataAkun CariAkun(const QString &searchText, QWidget *parent = nullptr);

#pragma once

#include "units/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class TKxConnection;

// One goods item in the facilities of a package: how many each pilgrim
// receives, whether the package has it, and for whom.
struct TFasilitasLine
{
    qint64 idBarang = 0;
    QString namaBarang;
    Decimal qty;
    bool fasilitas = false;
    QString untuk = QStringLiteral("semua");
};

// "semua", "laki-laki", "perempuan".
const QStringList &UntukList();

// Name and description of a package; false when there is none with the id.
bool LoadPaketNama(TKxConnection &connection, qint64 idPaket, QString &nama, QString &deskripsi);

// Every goods item, with the package's quantity and "for whom" where the
// package has it: the items of the package first, in their order, then the
// others by name.
std::vector<TFasilitasLine> LoadFasilitas(TKxConnection &connection, qint64 idPaket);

// The first ticked line whose quantity is not above 0; -1 when none is.
int FirstLineWithoutQty(const std::vector<TFasilitasLine> &lines);
// The lines that would be stored: ticked with a quantity above 0.
int CountFasilitas(const std::vector<TFasilitasLine> &lines);

// Raises EValidation: "Paket perjalanan harus diisi" without a package,
// "Jumlah harus diisi" for a ticked line without a quantity, "Data masih
// kosong" when nothing is ticked with a quantity (nothing is then stored).
void ValidateFasilitas(qint64 idPaket, const std::vector<TFasilitasLine> &lines);

// Inside the caller's transaction: the ticked lines become rows 1, 2, ... of
// the package (insert or update by package and line number), and the rows
// past the last one written are deleted. Returns the rows written.
int WriteFasilitas(TKxConnection &transaction, qint64 idPaket, const std::vector<TFasilitasLine> &lines);

// ValidateFasilitas and WriteFasilitas in one transaction.
int SaveFasilitas(TKxConnection &connection, qint64 idPaket, const std::vector<TFasilitasLine> &lines);

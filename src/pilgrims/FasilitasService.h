#pragma once

#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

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

// The facilities of one package as jelavactl gives them: every line is a
// facility ({"idpakettravel": 5, "fasilitas": [{"idbarang": 3, "qty": 1,
// "untuk": "semua"}]}).
struct TFasilitasInput
{
    qint64 idPaket = 0;
    std::vector<TFasilitasLine> lines;
};

// The columns of a facility line (`fasilitas`) and of a package's facilities.
const TFieldSet<TFasilitasLine> &FasilitasFields();
const TFieldSet<TFasilitasInput> &FasilitasInputFields();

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

// In one transaction: the ticked lines with a quantity become rows 1, 2,
// ... of the package (insert or update by package and line number), and
// the rows past the last one written are deleted. Returns the rows
// written. Raises as ValidateFasilitas does, before anything is written.
// Needs the insert right of the facility menu for a package without
// facilities, the edit right for one that has them.
int SaveFasilitas(TKxConnection &connection, qint64 idPaket, const std::vector<TFasilitasLine> &lines);
int SaveFasilitas(TKxConnection &connection, const TFasilitasInput &input);

#pragma once

#include "documents/TravelDocumentKind.h"
#include "units/Decimal.h"
#include "units/FieldDescriptor.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class TKxConnection;

// Cancelling a passport, visa or insurance application (pembatalan<K>):
// the pilgrim no longer wants the document. An application that is not
// handed over yet and not posted is cancelled with a reason, the person
// who cancelled and a cancellation fee; what the down payment exceeds the
// fee by is given back out of a cash holder. The cancellation is numbered
// (document kinds 37, 38, 39), printed with that kind, posted by its own
// journal kind, and the application is marked `batal`, which every later
// stage and every processing list leaves out.
struct TPembatalanDokumenInput
{
    QVariant idPermohonan;      // the application (the kind's key column)
    QDateTime tanggal;          // invalid: the server's clock
    QString nomor;              // empty: the next number of the kind
    QString nomorUsulan;        // what the form proposed (not a column)
    QVariant idKaryawan;
    QString alasan;
    QString dibatalkanOleh;
    Decimal biayaPembatalan;    // kept out of the down payment
    QVariant idPenyimpan;       // pays the refund; required when there is one
};

// The columns of pembatalan<K>: the kind's key, tanggal, nomor,
// idkaryawan, alasan, dibatalkanoleh, biayapembatalan, idpenyimpan.
const TFieldSet<TPembatalanDokumenInput> &PembatalanDokumenFields(const TTravelDocumentKind &kind);

// What is given back: the down payment less the fee, never below zero.
Decimal PengembalianPembatalan(const Decimal &dp, const Decimal &biayaPembatalan);

struct TSavedPembatalanDokumen
{
    qint64 id = 0;              // the application
    QString nomor;
    Decimal pengembalian;
};

// Checks, in this order: "Nomor harus diisi" (a form's number emptied),
// "Karyawan", "Nomor permohonan", "Alasan pembatalan", "Dibatalkan oleh"
// (each "... harus diisi"), a negative or too large fee. Then, with the
// application locked: "Permohonan sudah dibatalkan"; a handed-over
// application ("<Dokumen> sudah diserahkan, permohonan tidak dapat
// dibatalkan"); a posted one ("Permohonan sudah diposting ke akuntansi,
// tidak dapat dibatalkan"); "Rekening penyimpan harus diisi" when there
// is a refund, a cash holder outside the reference currency; a number
// another cancellation has ("Nomor pembatalan sudah ada"). Needs the
// insert right of the kind's entry menu. One transaction.
TSavedPembatalanDokumen SavePembatalanDokumen(TKxConnection &connection, const TTravelDocumentKind &kind,
                                              const TPembatalanDokumenInput &input);

// An application as the cancellation form shows it, with its cancellation
// when it has one.
struct TPembatalanDokumenView
{
    bool found = false;
    bool cancelled = false;     // a cancellation is stored
    TPembatalanDokumenInput input;
    QString nomorPermohonan;
    QString namaPeserta;
    QString namaKaryawan;
    Decimal dp;
    Decimal pengembalian;
    int status = 0;
    bool posted = false;
};
TPembatalanDokumenView LoadPembatalanDokumen(TKxConnection &connection, const TTravelDocumentKind &kind,
                                             qint64 idPermohonan);

// What the cancellation of a pick offers, as an application that can be
// cancelled: not cancelled, not handed over, not posted (a picker's
// condition on the application p).
QString CancellableCondition();

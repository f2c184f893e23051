#pragma once

#include "units/FieldDescriptor.h"

#include <QString>
#include <QVariant>

class TKxConnection;

// The outside companies and organisations that provide travel services
// ("Data Perusahaan / Organisasi"): their list saves through this service,
// and so does jelavactl ("organisation save").

struct TPerusahaanInput
{
    QVariant id;          // null for a new organisation
    QString nama;
    QString alamat;
    QString telp;
};

// `perusahaan`: "Nama Perusahaan" required (100 characters), address (250)
// and phone (30).
const TFieldSet<TPerusahaanInput> &PerusahaanFields();

// Saves an organisation in one transaction and returns its id: the texts
// trimmed, the columns checked, the phone of digits and spaces only ("Telp
// hanya boleh berisi angka dan spasi", the list's box takes nothing else).
// Needs the insert (new) or edit right of the travel services' menu
// (miLayanan), under which the list is kept.
QVariant SavePerusahaan(TKxConnection &connection, const TPerusahaanInput &input);

// Deletes an organisation. Needs the delete right of miLayanan.
void DeletePerusahaan(TKxConnection &connection, const QVariant &id);

// The stored organisation ("Data tidak ditemukan" when it is gone).
TPerusahaanInput LoadPerusahaan(TKxConnection &connection, const QVariant &id);

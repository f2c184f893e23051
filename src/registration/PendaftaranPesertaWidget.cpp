/*
 * Builds the registration group's form: the search field for the registration number always comes
 * first, then only the rows a form asks for, in its order. A row not asked for keeps its member
 * nullptr, and both showRegistration and clear skip those, so a form reads only the rows it named.
 */
#include "registration/PendaftaranPesertaWidget.h"

#include "forms/FormRoutines.h"
#include "registration/RegistrationSummary.h"
#include "units/Formats.h"

#include <QFormLayout>
#include <QLineEdit>

// m_form is made with the group as parent, so it is the group's layout and form() hands out the
// same layout for extra rows.
TPendaftaranPesertaWidget::TPendaftaranPesertaWidget(std::initializer_list<Row> rows, QWidget *parent, const QString &title)
    : QGroupBox(title, parent)
    , m_form(new QFormLayout(this))
{
    setObjectName(QStringLiteral("grpDaftar"));
    pendaftaran = MakeSearchField(this, QStringLiteral("edtNomorPendaftaran"), QStringLiteral("btnPendaftaran"));
    m_form->addRow(QStringLiteral("Nomor Pendaftaran"), pendaftaran.row);
    // A row named twice is added twice, and only the later edit stays in its member.
    for (const Row row : rows) {
        switch (row) {
        case rwNamaPeserta:
            edtNamaPeserta = MakeDisplayEdit(this, QStringLiteral("edtNamaPeserta"));
            m_form->addRow(QStringLiteral("Nama Peserta"), edtNamaPeserta);
            break;
        case rwAlamatPeserta:
            edtAlamatPeserta = MakeDisplayEdit(this, QStringLiteral("edtAlamatPeserta"));
            m_form->addRow(QStringLiteral("Alamat Peserta"), edtAlamatPeserta);
            break;
        case rwNamaPaket:
            edtNamaPaket = MakeDisplayEdit(this, QStringLiteral("edtNamaPaket"));
            m_form->addRow(QStringLiteral("Nama Paket Perjalanan"), edtNamaPaket);
            break;
        case rwTanggal:
            edtTglDaftar = MakeDisplayEdit(this, QStringLiteral("edtTglDaftar"));
            m_form->addRow(QStringLiteral("Tanggal"), edtTglDaftar);
            break;
        case rwRencana:
            edtRencana = MakeDisplayEdit(this, QStringLiteral("edtRencana"));
            m_form->addRow(QStringLiteral("Rencana keberangkatan"), edtRencana);
            break;
        }
    }
}

void TPendaftaranPesertaWidget::showRegistration(const TPendaftaranRingkas &reg)
{
    // The key is the registration's id and the shown text its number.
    SetEditKey(pendaftaran.edit, QVariant(reg.id), reg.nomor);
    if (edtNamaPeserta)
        edtNamaPeserta->setText(reg.namaPeserta);
    if (edtAlamatPeserta)
        edtAlamatPeserta->setText(reg.alamatPeserta);
    if (edtNamaPaket)
        edtNamaPaket->setText(reg.namaPaket);
    // The registration date is shown as "dd MMMM yyyy" and the planned month below as "MMMM yyyy",
    // both through the Indonesian formatters.
    if (edtTglDaftar)
        edtTglDaftar->setText(FormatDateTimeID(QStringLiteral("dd MMMM yyyy"), reg.tanggal));
    if (edtRencana)
        edtRencana->setText(FormatDateID(QStringLiteral("MMMM yyyy"), reg.blnThnBerangkat));
}

void TPendaftaranPesertaWidget::clear()
{
    ClearEditKey(pendaftaran.edit);
    // Only the rows that exist are emptied; the search field is cleared through ClearEditKey.
    for (QLineEdit *edit : {edtNamaPeserta, edtAlamatPeserta, edtNamaPaket, edtTglDaftar, edtRencana})
        if (edit)
            edit->clear();
}

#pragma once

#include "forms/SearchField.h"

#include <QGroupBox>
#include <initializer_list>

class QFormLayout;
class QLineEdit;
struct TPendaftaranRingkas;

// The group "Data Pendaftaran Peserta" of the forms that work on one
// registration (facility handover, documents handed in, passport and visa
// links, recommendation letter): the registration's number with its search
// button, and what identifies the registration, read-only. Each form
// names the rows it shows, in its order; a form may add rows of its own
// below them (form()).
class TPendaftaranPesertaWidget : public QGroupBox
{
    Q_OBJECT
public:
    enum Row { rwNamaPeserta, rwAlamatPeserta, rwNamaPaket, rwTanggal, rwRencana };

    explicit TPendaftaranPesertaWidget(std::initializer_list<Row> rows, QWidget *parent = nullptr,
                                       const QString &title = QStringLiteral("Data Pendaftaran Peserta "));

    // Shows the registration: its number as the key of the search field
    // and the rows.
    void showRegistration(const TPendaftaranRingkas &reg);
    // Empties the search field and the rows.
    void clear();
    QFormLayout *form() const { return m_form; }

    TSearchField pendaftaran;
    // nullptr for a row the form does not show.
    QLineEdit *edtNamaPeserta = nullptr;
    QLineEdit *edtAlamatPeserta = nullptr;
    QLineEdit *edtNamaPaket = nullptr;
    QLineEdit *edtTglDaftar = nullptr;
    QLineEdit *edtRencana = nullptr;

private:
    QFormLayout *m_form;
};

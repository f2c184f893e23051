#pragma once

#include "forms/FormDataDtl.h"
#include "forms/SearchField.h"

#include <QVariant>

class QPlainTextEdit;
class TLineGrid;
class THotelRoomModel;

// Hotels in the destination cities, with the rooms each offers per room
// type. A hotel and its rooms are saved together (SaveHotel): only the
// rooms of the hotel being saved are written, so that what another
// workstation changed on other hotels meanwhile stays as it is.
class TfrmDataHotel : public TfrmDataDtl
{
    Q_OBJECT
public:
    explicit TfrmDataHotel(QWidget *parent = nullptr);

    QLineEdit *edtNama;
    TSearchField kota;
    QPlainTextEdit *edtAlamat;
    QLineEdit *edtTelp;
    TLineGrid *grdKamar;
    THotelRoomModel *kamar;

protected:
    void focusFirstField() override;
    void _RefreshExecute() override;

private:
    void loadRooms();
};

// The picked hotel; a null id when nothing was picked.
struct TDataHotel
{
    QVariant id;
    int idKota = 0;          // destination city (kotatujuan)
    QString namaHotel;
    QString namaKota;
};

void ShowDataHotel();
bool CariHotel(const QString &keyword, TDataHotel &result);

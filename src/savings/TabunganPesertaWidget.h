#pragma once

#include "pilgrims/PesertaTabWidget.h"

class QLabel;
class QPushButton;
class QTableWidget;

// The "Tabungan" page of the pilgrim register: the pilgrim's savings
// balance per currency, and the buttons that pay in, take out and use them
// for a registration, each opening its form with the pilgrim.
class TTabunganPesertaWidget : public TPesertaTab
{
    Q_OBJECT
public:
    explicit TTabunganPesertaWidget(QWidget *parent = nullptr);

    QTableWidget *tblSaldo;
    QLabel *lblKosong;
    QPushButton *btnSetor;
    QPushButton *btnTarik;
    QPushButton *btnPakai;
    QPushButton *btnRiwayat;

    void showPeserta(const QVariant &idPeserta, const QString &nama) override;

private:
    void reload();

    QVariant m_idPeserta;
    QString m_nama;
};

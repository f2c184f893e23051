#pragma once

#include "departure/RoomingService.h"
#include "forms/FormTransaksi.h"
#include "forms/LineModel.h"
#include "forms/SearchField.h"

#include <QHash>
#include <QVariant>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TLineGrid;

// "Form Roominglist": the room of every participant for every stay of a
// package. "Proses" proposes the list (or loads the saved one); the user
// sets hotel, room type, number and remark; SaveRooming writes the nights.
// Also the read-only viewer of a saved list.
class TfrmTransRoomingList : public TfrmTransaksi
{
    Q_OBJECT
public:
    explicit TfrmTransRoomingList(QWidget *parent = nullptr);

    QGroupBox *grpPaket;
    TSearchField paket;
    QLineEdit *edtBerangkat;
    QLineEdit *edtPulang;
    QLineEdit *edtPesawatBerangkat;
    QLineEdit *edtPesawatPulang;
    QPushButton *btnProses;
    QPushButton *btnReset;
    TLineGrid *grdStay;
    TLineGrid *grdRooming;
    QCheckBox *chkCetak;
    TLineModel<TStay> *stays;
    // The rows of the chosen stay; allRows() holds those of every stay.
    TLineModel<TRoomingLine> *rooming;

    qint64 idPaket() const { return m_idPaket; }
    // Shows the package's data (no rooming rows yet).
    void showPaket(qint64 idPaket);
    // "Proses": builds the proposal, or offers to load the saved list.
    void proses();
    // Loads the saved list of the package (the form's _OnLoad).
    void loadRooming();
    // Shows the rows of the stay in the rooming grid.
    void selectStay(int row);
    // The rows of every stay, with what was typed in the grid.
    std::vector<TRoomingLine> allRows();
    // The viewer: everything read-only, "Tutup".
    void setViewer(bool on);
    bool built() const { return m_built; }

protected:
    void _OnClearForm() override;
    void _OnLoad() override;
    void _OnValidasiInput() override;
    void _OnSave(TKxConnection &connection) override;
    void _OnPrint() override;

private:
    // The package's stays and its rooming lines (hotel and room type chosen from lists).
    void buildModels();
    // The package with its dates and flights, and the process buttons.
    void buildHeader(QVBoxLayout *layout);
    // The stays and rooming grids and the print box.
    void buildGrids(QVBoxLayout *layout);
    void setRows(std::vector<TRoomingLine> rows);
    // The grid's rows back into the rows of every stay.
    void keepStayRows();
    std::vector<std::pair<QString, QVariant>> hotelChoices() const;

    qint64 m_idPaket = 0;
    bool m_built = false;
    bool m_viewer = false;
    QHash<qint64, QString> m_tipeKamar;
    std::vector<TRoomingLine> m_rows;
    std::vector<std::size_t> m_shown;   // the grid's rows in m_rows
    int m_stay = -1;
};

// Opens the rooming form modally for a package (edit right of the rooming
// menu) or empty (insert right).
int ShowTransRoomingList(const QVariant &idPaket, const std::function<void()> &afterSaved = {},
                         QWidget *owner = nullptr);
// Shows the package's saved rooming list read-only in a tool window at the
// bottom right of the screen, reusing the open one; with create false and
// no window open it does nothing. Returns the window (or nullptr).
TfrmTransRoomingList *ShowRoomingListView(QWidget *owner, const QVariant &idPaket, bool create = true);

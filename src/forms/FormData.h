#pragma once

#include "forms/DatasetModel.h"
#include "forms/FormBase.h"

#include <QAction>
#include <QList>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTimer;
class QHBoxLayout;
class TKxDataset;
class TKxFooter;
class TKxGrid;
class TKxListReport;
struct TSheetTable;

// The list form: a search box over a read-only grid bound to one query, a
// footer of counts and totals, actions for refresh, insert, edit, delete
// and print guarded by the rights of the form's menu index, an embedded
// report preview, and a pick mode in which the form serves as a lookup
// dialog.
//
// A descendant, in its constructor: sets its title, its statement
// (SetSQL), its columns, menu index and report, then the opener shows it
// and calls openList().
class TfrmData : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmData(QWidget *parent = nullptr);
    ~TfrmData() override;

    // ---- set-up by descendants
    void SetSQL(const QString &sql);
    QString BaseSQL() const { return m_baseSQL; }
    void SetColumns(const std::vector<TKxGridColumn> &columns);
    void SetMenuIndex(int menuIndex);
    int MenuIndex() const { return m_menuIndex; }
    // Template file (ReportDir + "DataKaryawan.fr3"), dataset alias and the
    // report's dataset (the list's query when null).
    void SetReport(const QString &templateFile, const QString &alias, TKxDataset *dataset = nullptr);
    void SetReportDataset(TKxDataset *dataset);
    TKxListReport *report() const { return m_report; }
    void SetPickMode(bool on);
    bool pickMode() const { return m_pickMode; }
    // A simple filter expression: "kolom=nilai", joined by AND; empty
    // removes it.
    void SetFilterText(const QString &expression);
    QString filterText() const { return m_filterText; }
    // One text across the footer, or texts under named columns.
    void SetFooter(const QStringList &columns, const QStringList &texts, const QList<Qt::Alignment> &alignments,
                   bool simple);

    // "Riwayat": the audit trail of the current row's document, for a list
    // of audited documents: the table and the column of the list that
    // holds the document's key. Shows the action (button, menu, option
    // panel); it needs the view right and a row.
    void SetAuditTable(const QString &table, const QString &keyColumn);
    QString auditTable() const { return m_auditTable; }

    // Opens (or re-opens) the list at its first row.
    void openList();

    // ---- rights of the menu index (set by SetMenuIndex)
    bool canView() const { return m_canView; }
    bool canInsert() const { return m_canInsert; }
    bool canEdit() const { return m_canEdit; }
    bool canDelete() const { return m_canDelete; }
    bool canPrint() const { return m_canPrint; }

    // ---- parts
    TKxDataset *qryDaftar;
    TKxGrid *dbgDaftar;
    TKxFooter *ftrDaftar;
    QWidget *pnlBottom;
    QWidget *pnlCari;
    QWidget *pnlButton;
    QLineEdit *edtKeyword;
    QPushButton *btnRefresh;
    QPushButton *btnPilih;
    QPushButton *btnTambah;
    QPushButton *btnUbah;
    QPushButton *btnHapus;
    QPushButton *btnCetak;
    QPushButton *btnEkspor;
    QPushButton *btnRiwayat;
    QWidget *pnlData;         // everything under the tool panel
    QWidget *pnlGrid;         // grid and footer
    QHBoxLayout *dataLayout;  // [option panel] grid [detail panel]
    QStackedWidget *stkData;  // the list, or the report preview over it
    QWidget *pnlPreview;
    QTimer *tmrCari;
    QMenu *pmDaftar;

    QAction *_Refresh;
    QAction *_Insert;
    QAction *_Edit;
    QAction *_Delete;
    QAction *_Cetak;
    QAction *_Lihat;
    QAction *_Layout;
    QAction *_Pilih;
    // "Simpan ke Excel": the list as it is shown (its columns, the rows the
    // search and filter leave, the footer's totals) saved as an .xlsx
    // workbook, with the filter written above the table. Needs the print
    // right, as printing the list does.
    QAction *_Ekspor;
    QAction *_Riwayat;

    // Runs an action the way the buttons do (checks, messages).
    void trigger(QAction *action);

    // The list as "Simpan ke Excel" writes it, and the writing itself
    // (without asking for the file: the action asks, then calls it).
    TSheetTable exportTable() const;
    void exportList(const QString &path) const;

protected:
    // Action handlers; descendants call the base first for its checks.
    virtual void _RefreshExecute();
    // After a save in another window (TSaveAnnouncer): the list reads its
    // rows again, keeping its place, unless a row is being edited.
    void refreshAfterSave();
    virtual void _InsertExecute();
    virtual void _EditExecute();
    virtual void _DeleteExecute();
    virtual void _CetakExecute();
    virtual void _LihatExecute();
    virtual void _LayoutExecute();
    virtual void _PilihExecute();
    virtual void _EksporExecute();
    // The history of the current row's document (SetAuditTable).
    virtual void _RiwayatExecute();
    // The lines that say what the exported list holds: the form's title,
    // and its filter (the search keyword; descendants add their own, such
    // as a period).
    virtual QStringList exportFilter() const;
    // The footer after open, refresh and delete: the default shows the
    // row count as "N data".
    virtual void _OnGetTotal();
    // Deleting the current row after the checks and the confirmation;
    // the default deletes it through the list's query.
    virtual void _OnDelete();
    // Report variables and the "Company" dataset before printing.
    virtual void _OnPrepareReport();
    // Enables the actions for the current row and state.
    virtual void updateActions();
    // The dataset went into or out of insert or edit state.
    virtual void stateChanged();
    void closeButtonClicked() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    // The company dataset of the report (built on first printing).
    TKxDataset *companyDataset();
    // The company columns; the transaction lists leave out NamaUser.
    virtual bool companyHasUserName() const { return true; }
    void addReportVariables();
    // Whether the list query may be edited in place (detail forms).
    virtual bool listEditable() const { return false; }
    bool listHasRows() const;
    // Sets the list's statement when it differs from the one set here last:
    // a filter that did not change keeps the list, its place and its sort.
    void SetListSQL(const QString &sql);
    // The integer key in `column` of the selected row; null without one.
    QVariant CurrentKey(const QString &column) const;

private:
    void buildTools();
    void buildActions();
    void startSearchTimer();
    void searchTimerFired();
    void keywordChanged(const QString &text);
    void applyFilterText();
    void showPreviewPage(bool preview);

    QString m_baseSQL;
    QString m_listSQL;
    QString m_auditTable;
    QString m_auditKeyColumn;
    QString m_filterText;
    int m_menuIndex = -1;
    bool m_canView = false;
    bool m_canInsert = false;
    bool m_canEdit = false;
    bool m_canDelete = false;
    bool m_canPrint = false;
    bool m_pickMode = false;
    TKxListReport *m_report = nullptr;
    TKxDataset *m_reportDataset = nullptr;
    std::unique_ptr<TKxDataset> m_company;
};

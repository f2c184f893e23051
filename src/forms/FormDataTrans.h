#pragma once

#include "forms/DateRangePanel.h"
#include "forms/FormData.h"

#include <functional>

class QDateEdit;
class QFrame;
class QPushButton;
class QToolButton;

// What a transaction list opens for its current row: its document form for
// a new document (a null key) or to change one, the document read-only, and
// its print (mode 0 prints it again, 2 opens the layout designer, with
// layoutKey on an empty list). The form opens for a change only while the
// list shows its edit action. An empty function leaves that action to the
// list's own override (which calls the base's version for the right check:
// so a list never both links an action and overrides it).
struct TDocumentLinks
{
    QString keyColumn;
    std::function<void(const QVariant &key)> open;
    std::function<void(const QVariant &key)> view;
    std::function<void(const QVariant &key, int mode)> print;
    QVariant layoutKey = 0;
};

// The transaction list: the list with a fold-out option panel at its left
// that holds the action buttons and a date range with its range actions.
// A list of documents describes its document with SetDocumentLinks, and the
// insert, edit, view, reprint and layout actions open it after the base's
// right checks:
//
//   SetDocumentLinks({QStringLiteral("idsuratrekom"),
//       [this](const QVariant &id) { ShowTransSuratRekom(id, [this] { refreshKeepingPlace(); }); },
//       [](const QVariant &id) { ViewSuratRekom(id); },
//       [](const QVariant &id, int mode) { PrintDocument(dkSuratRekom, id, mode); }});
class TfrmDataTrans : public TfrmData
{
    Q_OBJECT
public:
    explicit TfrmDataTrans(QWidget *parent = nullptr);

    QFrame *pnlOption;
    QToolButton *btnFold;
    QWidget *pnlOptButton;
    TDateRangePanel *pnlOptTanggal;
    QDateEdit *dtp1;
    QDateEdit *dtp2;
    QPushButton *btnOptTambah;
    QPushButton *btnOptUbah;
    QPushButton *btnOptHapus;
    QPushButton *btnOptLihat;
    QPushButton *btnOptCetak;
    QPushButton *btnOptReprint;
    QPushButton *btnOptRiwayat;

    QAction *_ThisMonth;
    QAction *_PrevMonth;
    QAction *_NextMonth;
    QAction *_Today;
    QAction *_PrevDay;
    QAction *_NextDay;
    QAction *_Filter;
    QAction *_Reprint;
    QAction *_LayoutNota;

    QDate dateFrom() const;
    QDate dateTo() const;
    // The range as SQL literals of whole days: 'yyyy-MM-dd 00:00:00' and
    // 'yyyy-MM-dd 23:59:59'.
    QString dateFromSQL() const;
    QString dateToSQL() const;
    void setRange(const QDate &from, const QDate &to);
    void setOptionPanelOpen(bool open);
    bool optionPanelOpen() const { return m_optionOpen; }

protected:
    void SetDocumentLinks(TDocumentLinks links) { m_links = std::move(links); }
    // The current row's key by the links' key column (null without a row).
    QVariant currentDocument() const;
    void _InsertExecute() override;
    void _EditExecute() override;
    void _LihatExecute() override;
    // An action of the list's own in its popup menu with a button in the
    // option panel (in the given panel, a group box of the option panel,
    // when one is given; none without button). The handler runs guarded.
    QAction *addOptionAction(const QString &caption, int glyph, const std::function<void()> &handler,
                             QWidget *panel = nullptr, bool button = true);
    // The descendant re-runs its query for the range.
    virtual void _FilterExecute();
    // The descendant prints the current row's document again (after the
    // right check of the base).
    virtual void _ReprintExecute();
    virtual void _LayoutNotaExecute();
    void updateActions() override;
    void _OnPrepareReport() override;
    bool companyHasUserName() const override { return false; }
    // The period of the list under the search keyword.
    QStringList exportFilter() const override;

private:
    bool m_optionOpen = true;
    TDocumentLinks m_links;
};

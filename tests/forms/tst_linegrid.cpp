// The line grid kit: TLineModel over a vector of line structs, the grid's
// keys (Insert, Down, Delete, ".", Enter), the number and date editors, the
// picker cell (a typed letter opens the picker with it and fills the line;
// a pick another line holds moves there), read-only grids, and bindPick of
// a search field (button, typed letter, disabled, refusal shown).

#include "MessageRecorder.h"
#include "forms/DateDelegate.h"
#include "forms/FormRoutines.h"
#include "forms/LineGrid.h"
#include "forms/NumberDelegate.h"
#include "forms/SearchField.h"
#include "units/KxErrors.h"
#include "TestMain.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One line of the grid. idItem 0 marks a line as empty through the isEmptyLine rule that the tests
// set.
struct TCostLine
{
    qint64 idItem = 0;
    QString nama;
    Decimal nominal;
    QDate tanggal;
    bool lunas = false;
    // A posted line refuses edits to its amount, through the Nominal column's last argument.
    bool posted = false;
};

struct TItem
{
    qint64 id = 0;
    QString nama;
    Decimal nominal;
};

// These values index the columns in the order costColumns returns them.
enum { ColNama, ColNominal, ColTanggal, ColLunas, ColCatatan };

// Each column gives a caption and a getter. It may also give a setter that returns false to refuse
// a value, a format, a field name, and a per-line check for whether the cell can be edited.
// Keterangan and Catatan have no setter, so they are read-only.
std::vector<TLineColumn<TCostLine>> costColumns()
{
    return {
        {QStringLiteral("Keterangan"), [](const TCostLine &l) { return QVariant(l.nama); }},
        {QStringLiteral("Nominal"), [](const TCostLine &l) { return QVariant::fromValue(l.nominal); },
         [](TCostLine &l, const QVariant &v) {
             bool ok = false;
             // Text that is not a number, or a negative amount, is refused, and the line keeps its
             // old value.
             const Decimal d = LineDecimal(v, &ok);
             if (!ok || d.isNegative())
                 return false;
             l.nominal = d;
             return true;
         },
         TLineFormat::Money, QStringLiteral("biaya.nominal"), [](const TCostLine &l) { return !l.posted; }},
        {QStringLiteral("Tanggal"), [](const TCostLine &l) { return QVariant(l.tanggal); },
         [](TCostLine &l, const QVariant &v) {
             // Any value is accepted as the date, after conversion by LineDate.
             l.tanggal = LineDate(v);
             return true;
         },
         TLineFormat::Date},
        {QStringLiteral("Lunas"), [](const TCostLine &l) { return QVariant(l.lunas); },
         [](TCostLine &l, const QVariant &v) {
             // The check column stores the value as a bool.
             l.lunas = v.toBool();
             return true;
         },
         TLineFormat::Check},
        {QStringLiteral("Catatan"), [](const TCostLine &l) { return QVariant(l.nama.toUpper()); }},
    };
}

TCostLine line(qint64 id, const QString &nama, const char *nominal)
{
    TCostLine l;
    l.idItem = id;
    l.nama = nama;
    // The amount is parsed from text, so it stays exact.
    l.nominal = Decimal::fromText(nominal);
    return l;
}

// A grid in a window, with the lines of a cost table.
struct Fixture
{
    QWidget window;
    TLineModel<TCostLine> *model;
    TLineGrid *grid;
    QStringList searches;   // what the picker was asked
    TItem next;             // what it picks
    bool pickSomething = true;

    Fixture()
    {
        model = new TLineModel<TCostLine>(costColumns(), &window);
        // A line counts as empty while it has no item.
        model->isEmptyLine = [](const TCostLine &l) { return l.idItem == 0; };
        grid = new TLineGrid(&window);
        grid->setLines(model);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        // The picker works on the Nama column. The first function searches with the typed text and
        // returns true if something was picked. The second fills the line from the item. The third
        // tells whether a line already holds that item.
        SetLinePicker<TCostLine, TItem>(
            grid, model, ColNama,
            [this](const QString &text, TItem &picked) {
                searches << text;
                picked = next;
                return pickSomething;
            },
            [](TCostLine &l, const TItem &item) {
                l.idItem = item.id;
                l.nama = item.nama;
                l.nominal = item.nominal;
            },
            [](const TCostLine &l, const TItem &item) { return l.idItem == item.id; });
        // Two filled lines, with the cursor starting on row 0's picker cell.
        model->setLines({line(1, QStringLiteral("Visa"), "1500000"), line(2, QStringLiteral("Asuransi"), "250000.5")});
        window.resize(600, 300);
        window.show();
        grid->setFocus();
        grid->setCurrentIndex(model->index(0, ColNama));
    }
};

} // namespace

class LineGridTest : public QObject
{
    Q_OBJECT
private slots:
    void modelShowsAndEditsByFormat_data();
    void modelShowsAndEditsByFormat();
    void modelRefusesAndTracksChanges();
    void perLineEditabilityAndReadOnly();
    void filledLinesLeaveEmptyOnes();
    void insertAndDownAppendLines();
    void deleteAndPeriodRemoveLines();
    void enterMovesToNextEditableCell();
    void numberEditorReadsIndonesianNumbers_data();
    void numberEditorReadsIndonesianNumbers();
    void dateEditorWritesTheDate();
    void letterInPickerCellOpensPickerAndFillsLine();
    void pickHeldByAnotherLineMovesThere();
    void pickerKeyOnEmptyLineOnly();
    void readOnlyGridIgnoresKeys();
    void bindPickButtonAndTypedLetter();
    void bindPickShowsRefusal();
};

void LineGridTest::modelShowsAndEditsByFormat_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("edit");
    QTest::newRow("text") << int(ColNama) << "Asuransi" << "Asuransi";
    // 250000.5 shows rounded to a whole number with a dot as thousands separator, "250.001", while
    // the edit role keeps it in full as "250000,5".
    QTest::newRow("money") << int(ColNominal) << "250.001" << "250000,5";
    // An empty edit string skips the edit-role check for the date.
    QTest::newRow("date") << int(ColTanggal) << "05/03/2026" << "";
}

void LineGridTest::modelShowsAndEditsByFormat()
{
    QFETCH(int, column);
    QFETCH(QString, display);
    QFETCH(QString, edit);
    TLineModel<TCostLine> model(costColumns());
    TCostLine l = line(2, QStringLiteral("Asuransi"), "250000.5");
    l.tanggal = QDate(2026, 3, 5);
    model.setLines({l});
    QCOMPARE(model.index(0, column).data(Qt::DisplayRole).toString(), display);
    if (!edit.isEmpty())
        QCOMPARE(model.index(0, column).data(Qt::EditRole).toString(), edit);
    QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), costColumns()[std::size_t(column)].caption);
}

void LineGridTest::modelRefusesAndTracksChanges()
{
    TLineModel<TCostLine> model(costColumns());
    model.setLines({line(1, QStringLiteral("Visa"), "100")});
    QVERIFY(!model.modified());
    // Counts every change accepted by the model. Refused edits must not signal.
    QSignalSpy changed(&model, &TLineModelBase::linesChanged);
    // A negative amount and text that is no number are refused: the line keeps its value.
    QVERIFY(!model.setData(model.index(0, ColNominal), QStringLiteral("-5")));
    QVERIFY(!model.setData(model.index(0, ColNominal), QStringLiteral("abc")));
    QCOMPARE(model.line(0).nominal, Decimal(100));
    QVERIFY(!model.modified());
    QCOMPARE(changed.count(), 0);
    // Exact amounts, never through a double.
    QVERIFY(model.setData(model.index(0, ColNominal), QVariant::fromValue(Decimal::fromText("12345678901234.5678"))));
    QCOMPARE(model.line(0).nominal, Decimal::fromText("12345678901234.5678"));
    // The check column is written through CheckStateRole.
    QVERIFY(model.setData(model.index(0, ColLunas), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model.line(0).lunas);
    QVERIFY(model.modified());
    // Two accepted edits give two signals; the refused ones gave none.
    QCOMPARE(changed.count(), 2);
    // A column without a setter is read-only.
    QVERIFY(!(model.flags(model.index(0, ColNama)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(0, ColNama), QStringLiteral("Lain")));
    // Field names map to their column, and an unknown field maps to -1.
    QCOMPARE(model.columnOfField(QStringLiteral("biaya.nominal")), int(ColNominal));
    QCOMPARE(model.columnOfField(QStringLiteral("biaya.tidakada")), -1);
}

void LineGridTest::perLineEditabilityAndReadOnly()
{
    TLineModel<TCostLine> model(costColumns());
    TCostLine posted = line(1, QStringLiteral("Visa"), "100");
    posted.posted = true;
    model.setLines({posted, line(2, QStringLiteral("Tiket"), "200")});
    QVERIFY(!(model.flags(model.index(0, ColNominal)) & Qt::ItemIsEditable));
    QVERIFY(model.flags(model.index(1, ColNominal)) & Qt::ItemIsEditable);
    QVERIFY(model.flags(model.index(1, ColLunas)) & Qt::ItemIsUserCheckable);
    // Read-only turns off both editing and the checkbox for every line, and also line growth.
    model.setReadOnly(true);
    QVERIFY(!(model.flags(model.index(1, ColNominal)) & Qt::ItemIsEditable));
    QVERIFY(!(model.flags(model.index(1, ColLunas)) & Qt::ItemIsUserCheckable));
    QVERIFY(!model.setData(model.index(1, ColNominal), QStringLiteral("5")));
    QVERIFY(!model.linesEditable());
}

void LineGridTest::filledLinesLeaveEmptyOnes()
{
    TLineModel<TCostLine> model(costColumns());
    model.isEmptyLine = [](const TCostLine &l) { return l.idItem == 0; };
    model.setLines({line(1, QStringLiteral("Visa"), "100")});
    // Empty lines can be anywhere. filledLines skips those for which isEmptyLine is true, so 4
    // lines give 2.
    model.appendEmptyLine();
    model.appendLine(line(3, QStringLiteral("Tiket"), "300"));
    model.appendEmptyLine();
    QCOMPARE(model.lineCount(), 4);
    QVERIFY(model.lineIsEmpty(1));
    const std::vector<TCostLine> filled = model.filledLines();
    QCOMPARE(int(filled.size()), 2);
    QCOMPARE(filled[1].nama, QString("Tiket"));
    // Removing row 0 moves the empty line up to row 0.
    model.removeLineAt(0);
    QCOMPARE(model.line(0).idItem, 0);
    model.removeLineAt(7);   // out of range: nothing
    QCOMPARE(model.lineCount(), 3);
}

void LineGridTest::insertAndDownAppendLines()
{
    Fixture f;
    // Insert appends a line and puts the cursor on its first editable cell.
    QTest::keyClick(f.grid, Qt::Key_Insert);
    QCOMPARE(f.model->lineCount(), 3);
    QCOMPARE(f.grid->currentIndex().row(), 2);
    QCOMPARE(f.grid->currentIndex().column(), int(ColNama));   // its first editable cell (the picker)
    // Down on a last line that is still empty adds nothing.
    QTest::keyClick(f.grid, Qt::Key_Down);
    QCOMPARE(f.model->lineCount(), 3);
    // Once the empty line is gone, Down on the filled last line appends a new one.
    f.model->removeLineAt(2);
    f.grid->setCurrentIndex(f.model->index(1, ColNominal));
    QTest::keyClick(f.grid, Qt::Key_Down);
    QCOMPARE(f.model->lineCount(), 3);
    // Lines that may not grow: nothing.
    f.model->setLinesEditable(false);
    QTest::keyClick(f.grid, Qt::Key_Insert);
    QCOMPARE(f.model->lineCount(), 3);
}

void LineGridTest::deleteAndPeriodRemoveLines()
{
    Fixture f;
    f.model->appendLine(line(3, QStringLiteral("Tiket"), "300"));
    f.grid->setCurrentIndex(f.model->index(0, ColNominal));
    // "." removes the current line, so Asuransi moves up to row 0.
    QTest::keyClick(f.grid, '.');
    QCOMPARE(f.model->lineCount(), 2);
    QCOMPARE(f.model->line(0).nama, QString("Asuransi"));
    // The grid asks lineRemovable before deleting. Row 1 now holds id 3, so Delete there is
    // refused.
    f.grid->lineRemovable = [&f](int row) { return f.model->line(row).idItem != 3; };
    f.grid->setCurrentIndex(f.model->index(1, ColNama));
    QTest::keyClick(f.grid, Qt::Key_Delete);
    QCOMPARE(f.model->lineCount(), 2);   // refused by the form
    f.grid->setCurrentIndex(f.model->index(0, ColNama));
    QTest::keyClick(f.grid, Qt::Key_Delete);
    QCOMPARE(f.model->lineCount(), 1);
    QCOMPARE(f.model->line(0).nama, QString("Tiket"));
}

void LineGridTest::enterMovesToNextEditableCell()
{
    Fixture f;
    TCostLine posted = line(9, QStringLiteral("Lama"), "5");
    posted.posted = true;
    // The lines are replaced: row 1 is posted, so its amount cannot be edited.
    f.model->setLines({line(1, QStringLiteral("Visa"), "100"), posted});
    f.grid->setCurrentIndex(f.model->index(0, ColNama));
    QTest::keyClick(f.grid, Qt::Key_Return);
    QCOMPARE(f.grid->currentIndex(), f.model->index(0, ColNominal));
    QTest::keyClick(f.grid, Qt::Key_Return);
    QCOMPARE(f.grid->currentIndex(), f.model->index(0, ColTanggal));
    QTest::keyClick(f.grid, Qt::Key_Return);
    QCOMPARE(f.grid->currentIndex(), f.model->index(0, ColLunas));
    // "Catatan" is read-only: on to the next line's picker cell.
    QTest::keyClick(f.grid, Qt::Key_Return);
    QCOMPARE(f.grid->currentIndex(), f.model->index(1, ColNama));
    // The posted line's amount is skipped.
    QTest::keyClick(f.grid, Qt::Key_Return);
    QCOMPARE(f.grid->currentIndex(), f.model->index(1, ColTanggal));
    // Typing an amount and Enter writes it and moves on.
    f.grid->setCurrentIndex(f.model->index(0, ColNominal));
    // The first key opens the editor already holding it, and the typed rest makes "2.500,75",
    // which is stored as 2500.75.
    QTest::keyClick(f.grid, '2');   // the first key opens the editor with it
    QVERIFY(f.grid->isEditing());
    auto *editor = f.grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTest::keyClicks(editor, ".500,75");
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY waits until the editor has closed and the cursor has moved.
    QTRY_COMPARE(f.grid->currentIndex(), f.model->index(0, ColTanggal));
    QCOMPARE(f.model->line(0).nominal, Decimal::fromText("2500.75"));
    // Moving to another line closes an open editor with its value, and
    // stays where it was moved.
    f.grid->setCurrentIndex(f.model->index(0, ColNominal));
    QTest::keyClick(f.grid, '7');
    QVERIFY(f.grid->isEditing());
    // Moving to another line closes the open editor and stores its "7".
    f.grid->setCurrentIndex(f.model->index(1, ColNama));
    QCOMPARE(f.grid->currentIndex(), f.model->index(1, ColNama));
    QCOMPARE(f.model->line(0).nominal, Decimal(7));
    // Enter past the last cell of a filled last line adds a line.
    f.grid->setCurrentIndex(f.model->index(1, ColLunas));
    // Enter past the last cell of a filled last line appends a line and goes to its picker cell.
    QTest::keyClick(f.grid, Qt::Key_Return);
    QCOMPARE(f.model->lineCount(), 3);
    QCOMPARE(f.grid->currentIndex(), f.model->index(2, ColNama));
}

void LineGridTest::numberEditorReadsIndonesianNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Dots group thousands and the comma is the decimal mark.
    QTest::newRow("separators") << "1.250.000,5" << "1250000.5";
    QTest::newRow("plain") << "1250000.25" << "1250000.25";
    QTest::newRow("emptied") << "" << "0";
    // Text that is not a number is refused, so the line keeps 100.
    QTest::newRow("not a number keeps the value") << "12a" << "100";
}

void LineGridTest::numberEditorReadsIndonesianNumbers()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TLineModel<TCostLine> model(costColumns());
    model.setLines({line(1, QStringLiteral("Visa"), "100")});
    TNumberDelegate delegate(TLineFormat::Money);
    QWidget parent;
    // The unique_ptr is declared after parent, so it deletes the editor first, and parent has
    // nothing left to delete.
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, ColNominal)));
    delegate.setEditorData(editor.get(), model.index(0, ColNominal));
    // The editor starts from the model's value in its edit form.
    QCOMPARE(static_cast<QLineEdit *>(editor.get())->text(), QString("100"));
    static_cast<QLineEdit *>(editor.get())->setText(typed);
    delegate.setModelData(editor.get(), &model, model.index(0, ColNominal));
    QCOMPARE(model.line(0).nominal, Decimal::fromText(stored));
}

void LineGridTest::dateEditorWritesTheDate()
{
    TLineModel<TCostLine> model(costColumns());
    TCostLine l = line(1, QStringLiteral("Visa"), "100");
    l.tanggal = QDate(2026, 12, 10);
    model.setLines({l});
    TDateDelegate delegate;
    QWidget parent;
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, ColTanggal)));
    auto *edit = static_cast<QDateEdit *>(editor.get());
    delegate.setEditorData(edit, model.index(0, ColTanggal));
    QCOMPARE(edit->date(), QDate(2026, 12, 10));
    edit->setDate(QDate(2027, 1, 31));
    delegate.setModelData(edit, &model, model.index(0, ColTanggal));
    QCOMPARE(model.line(0).tanggal, QDate(2027, 1, 31));
}

void LineGridTest::letterInPickerCellOpensPickerAndFillsLine()
{
    Fixture f;
    QTest::keyClick(f.grid, Qt::Key_Insert);
    f.next = {7, QStringLiteral("Perlengkapan"), Decimal::fromText("350000")};
    // A letter on an empty line's picker cell searches with that letter and fills id, nama and
    // nominal from the picked item.
    QTest::keyClick(f.grid, 'p');
    QCOMPARE(f.searches, QStringList{"p"});
    QCOMPARE(f.model->line(2).idItem, 7);
    QCOMPARE(f.model->line(2).nominal, Decimal(350000));
    // The pick fills the line and moves on to its amount.
    QCOMPARE(f.grid->currentIndex(), f.model->index(2, ColNominal));
    // Nothing picked: the line stays as it was.
    f.pickSomething = false;
    f.grid->setCurrentIndex(f.model->index(2, ColNama));
    // The refused pick still records its search text but leaves the line as it was.
    QTest::keyClick(f.grid, '4');
    QCOMPARE(f.searches.last(), QString("4"));
    QCOMPARE(f.model->line(2).idItem, 7);
    // A key with Ctrl is no search.
    QTest::keyClick(f.grid, 'c', Qt::ControlModifier);
    QCOMPARE(f.searches.size(), 2);
}

void LineGridTest::pickHeldByAnotherLineMovesThere()
{
    Fixture f;
    QTest::keyClick(f.grid, Qt::Key_Insert);
    // Item 1 is already held by row 0.
    f.next = {1, QStringLiteral("Visa"), Decimal(1)};
    QTest::keyClick(f.grid, 'v');
    QCOMPARE(f.model->lineCount(), 3);
    // The new line is not filled; instead the cursor moves to the line that holds the item.
    QCOMPARE(f.model->line(2).idItem, 0);   // not filled twice
    QCOMPARE(f.grid->currentIndex(), f.model->index(0, ColNama));
}

void LineGridTest::pickerKeyOnEmptyLineOnly()
{
    Fixture f;
    // With this setting a letter only opens the picker on an empty line, so row 0, which is
    // filled, ignores "x".
    f.grid->pickerOf(ColNama)->setKeyOnEmptyLineOnly(true);
    f.next = {5, QStringLiteral("Lain"), Decimal(5)};
    QTest::keyClick(f.grid, 'x');
    QVERIFY(f.searches.isEmpty());
    QCOMPARE(f.model->line(0).idItem, 1);
    QTest::keyClick(f.grid, Qt::Key_Insert);
    QTest::keyClick(f.grid, 'x');
    QCOMPARE(f.searches, QStringList{"x"});
    QCOMPARE(f.model->line(2).idItem, 5);
    // The button still picks on a filled line, with an empty search text.
    f.grid->pickerOf(ColNama)->pick(f.model->index(0, ColNama), QString());
    QCOMPARE(f.searches.last(), QString());
}

void LineGridTest::readOnlyGridIgnoresKeys()
{
    Fixture f;
    // Making the grid read-only also makes its model read-only.
    f.grid->setReadOnly(true);
    QVERIFY(f.model->readOnly());
    QTest::keyClick(f.grid, Qt::Key_Insert);
    QTest::keyClick(f.grid, Qt::Key_Delete);
    QTest::keyClick(f.grid, '.');
    QTest::keyClick(f.grid, 'v');
    QCOMPARE(f.model->lineCount(), 2);
    QVERIFY(f.searches.isEmpty());
    f.grid->setCurrentIndex(f.model->index(0, ColNominal));
    // In a read-only grid typing opens no editor, so the amount stays at 1500000.
    QTest::keyClicks(f.grid, "9");
    QVERIFY(!f.grid->isEditing());
    QCOMPARE(f.model->line(0).nominal, Decimal(1500000));
}

void LineGridTest::bindPickButtonAndTypedLetter()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Builds a row with an edit and a button, using the given object names.
    TSearchField field = MakeSearchField(&window, QStringLiteral("edtKota"), QStringLiteral("btnCariKota"));
    layout->addWidget(field.row);
    QStringList searches;
    QString chosen;
    bool pickSomething = true;
    // The first function searches and returns true if something was picked. The second applies the
    // picked item to the box.
    bindPick<TItem>(
        field,
        [&](const QString &text, TItem &picked) {
            searches << text;
            picked = {3, QStringLiteral("Bandung"), Decimal()};
            return pickSomething;
        },
        [&](const TItem &item) {
            chosen = item.nama;
            field.edit->setText(item.nama);
        });
    window.show();
    // The button opens the picker with an empty search text.
    QTest::mouseClick(field.button, Qt::LeftButton);
    QCOMPARE(searches, QStringList{QString()});
    QCOMPARE(field.edit->text(), QString("Bandung"));
    field.edit->setFocus();
    QTest::keyClick(field.edit, 'b');
    // A typed letter opens the picker only after a delay, hence QTRY. The search text is the typed
    // letter, not the box's shown value.
    QTRY_COMPARE(searches.last(), QString("b"));
    // A word typed quickly opens the picker once, with the whole word.
    QTest::keyClicks(field.edit, "Garut");
    QTRY_COMPARE(searches.size(), 3);
    QCOMPARE(searches.last(), QString("Garut"));
    // Enter opens it at once; Backspace takes back a letter.
    QTest::keyClicks(field.edit, "Cimahx");
    QTest::keyClick(field.edit, Qt::Key_Backspace);
    QTest::keyClick(field.edit, 'i');
    // Enter opens the picker at once, so the count is already 4 without waiting.
    QTest::keyClick(field.edit, Qt::Key_Return);
    QCOMPARE(searches.size(), 4);
    QCOMPARE(searches.last(), QString("Cimahi"));
    // Esc drops what was typed, and the box shows its value again.
    QTest::keyClicks(field.edit, "Sum");
    QCOMPARE(field.edit->text(), QString("Sum"));
    // Esc also drops the pending search: 600 ms later the count is still 4.
    QTest::keyClick(field.edit, Qt::Key_Escape);
    QCOMPARE(field.edit->text(), QString("Bandung"));
    QTest::qWait(600);
    QCOMPARE(searches.size(), 4);
    // Nothing picked: no change.
    chosen.clear();
    // A refused pick still counts as a search, but the apply function is not called.
    pickSomething = false;
    QTest::mouseClick(field.button, Qt::LeftButton);
    QVERIFY(chosen.isEmpty());
    QCOMPARE(searches.size(), 5);
    // A disabled button (the row is not being edited): no picker at all.
    field.button->setEnabled(false);
    QTest::keyClick(field.edit, 'c');
    QTest::qWait(600);
    QCOMPARE(searches.size(), 5);
}

void LineGridTest::bindPickShowsRefusal()
{
    MessageRecorder messages;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    TSearchField propinsi = MakeSearchField(&window, QStringLiteral("edtPropinsi"), QStringLiteral("btnPropinsi"));
    TSearchField kota = MakeSearchField(&window, QStringLiteral("edtKota"), QStringLiteral("btnKota"));
    // The province edit must be able to take focus, because the refusal sends focus to it.
    propinsi.edit->setFocusPolicy(Qt::StrongFocus);
    // Ties this edit to the field name that the validation error below names.
    SetFieldWidget(propinsi.edit, QStringLiteral("idpropinsi"));
    layout->addWidget(propinsi.row);
    layout->addWidget(kota.row);
    bool picked = false;
    bindPick<TItem>(
        kota,
        [](const QString &, TItem &) -> bool {
            // The search refuses by throwing a validation error for field idpropinsi.
            throw EValidation(QStringLiteral("Nama Propinsi harus diisi"), QStringLiteral("idpropinsi"));
        },
        [&](const TItem &) { picked = true; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(kota.button, Qt::LeftButton);
    QVERIFY(!picked);
    // The refusal is shown as a message, and focus moves to the edit bound to idpropinsi.
    QCOMPARE(messages.lastText(), QString("Nama Propinsi harus diisi"));
    QTRY_COMPARE(QApplication::focusWidget(), propinsi.edit);
}

JELAVA_TEST_MAIN(LineGridTest)
#include "tst_linegrid.moc"

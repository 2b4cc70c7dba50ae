#pragma once
// The yardstick a sheet's opening is held to: the same cells shown the plainest way Qt
// shows a table. A main window of its own with an MDI area; for each opening a sub-window
// with a QTableView over a model of the sheet's rows and columns (the column widths and
// row heights of the sheet), its fixed rows frozen above the scrolling rows in a second
// view over the same model, as a spreadsheet freezes its title rows. The cells are read
// from the file first, by the read the caller gives (the sheet's own rows, stepped with
// SQLite alone), and written into the model in reading order. Timed from the command to
// the window painted, as bench_Sheets times a sheet.

#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSize>
#include <QTableView>

#include <functional>
#include <utility>
#include <vector>

namespace tlm::bench {

// What the yardstick shows: the sheet's shape, in pixels.
struct TableShape {
    int rows = 0;
    int cols = 0;
    int fixedRows = 0;
    std::vector<int> colPixels;  // 0: a hidden column
    int rowPixels = 20;
    int fixedRowPixels = 20;
    QSize window{640, 480};  // the sheet's sub-window
};

// Every cell a text, rows × cols, in one allocation.
class BareTableModel : public QAbstractTableModel {
public:
    BareTableModel(int rows, int cols, QObject* parent) : QAbstractTableModel(parent), m_rows(rows), m_cols(cols)
    {
        m_cells.resize(std::size_t(rows) * std::size_t(cols));
    }
    QString& Cell(int row, int col) { return m_cells[std::size_t(row) * std::size_t(m_cols) + std::size_t(col)]; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_cells[std::size_t(index.row()) * std::size_t(m_cols) + std::size_t(index.column())];
    }

private:
    int m_rows;
    int m_cols;
    std::vector<QString> m_cells;
};

class TableYardstick {
public:
    explicit TableYardstick(QSize size)
    {
        m_window.setCentralWidget(m_area);
        m_window.resize(size);
        m_window.show();
    }

    // Opens the yardstick's window of the shape, its cells filled by `read` (given the model
    // and the shape, it writes the cells it reads); returns once the window is shown. The
    // caller settles the events, which paint it.
    QMdiSubWindow* Open(const TableShape& shape, const std::function<void(BareTableModel&, const TableShape&)>& read)
    {
        auto* body = new QWidget;
        auto* model = new BareTableModel(shape.rows, shape.cols, body);
        read(*model, shape);
        auto* view = new QTableView(body);
        auto* frozen = new QTableView(view);
        for (QTableView* v : {view, frozen}) {
            v->setModel(model);
            v->horizontalHeader()->hide();
            v->verticalHeader()->hide();
            v->verticalHeader()->setMinimumSectionSize(1);
            v->verticalHeader()->setDefaultSectionSize(shape.rowPixels);
            for (int c = 0; c < shape.cols && c < int(shape.colPixels.size()); ++c) {
                if (shape.colPixels[std::size_t(c)] == 0)
                    v->setColumnHidden(c, true);
                else
                    v->setColumnWidth(c, shape.colPixels[std::size_t(c)]);
            }
        }
        // The fixed rows stay on top: the frozen view shows them over the main view, which
        // scrolls the rest beneath them.
        int frozenHeight = 0;
        for (int r = 0; r < shape.fixedRows && r < shape.rows; ++r) {
            view->setRowHeight(r, shape.fixedRowPixels);
            frozen->setRowHeight(r, shape.fixedRowPixels);
            frozenHeight += shape.fixedRowPixels;
        }
        for (int r = shape.fixedRows; r < shape.rows; ++r)
            frozen->setRowHidden(r, true);
        frozen->setFocusPolicy(Qt::NoFocus);
        frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen->setFrameShape(QFrame::NoFrame);
        QObject::connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, frozen->horizontalScrollBar(),
                         &QScrollBar::setValue);
        view->installEventFilter(new FrozenPlacer(view, frozen, frozenHeight));

        auto* sub = m_area->addSubWindow(body);
        FitChild(body, view);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(shape.window);
        sub->show();
        return sub;
    }

    void CloseAll() { m_area->closeAllSubWindows(); }

private:
    // Keeps the frozen rows' view over the top of the main view's viewport.
    class FrozenPlacer : public QObject {
    public:
        FrozenPlacer(QTableView* view, QTableView* frozen, int height)
            : QObject(view), m_view(view), m_frozen(frozen), m_height(height)
        {
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
                const QRect area = m_view->viewport()->geometry();
                m_frozen->setGeometry(area.x(), area.y(), area.width(), m_height);
                m_frozen->setVisible(m_height > 0);
            }
            return false;
        }

    private:
        QTableView* m_view;
        QTableView* m_frozen;
        int m_height;
    };

    // The view fills its sub-window's body as the body is resized.
    static void FitChild(QWidget* body, QWidget* child)
    {
        class Fit : public QObject {
        public:
            explicit Fit(QWidget* c) : QObject(c), m_child(c) {}
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Resize)
                    m_child->setGeometry(static_cast<QWidget*>(o)->rect());
                return false;
            }

        private:
            QWidget* m_child;
        };
        body->installEventFilter(new Fit(child));
    }

    QMainWindow m_window;
    QMdiArea* m_area = new QMdiArea(&m_window);  // the window's central widget, which it owns
};

}  // namespace tlm::bench

// Dialogs built from templates, the registry of windows and the delivery of messages.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <unordered_set>

#include "platform/desktop/resources_qt.h"
#include "platform/gfx/gfx_qt.h"
#include "platform/text/qt_text.h"
#include "platform/ui/ui_internal.h"

namespace ui {

namespace {

// Holds every record that is currently alive. CreateDialog inserts dialogs and controls,
// DestroyRec erases them, and IsLive tests membership. The set is a function-local static, so it
// exists before its first use.
std::unordered_set<WindowRec*>& Live() {
  static std::unordered_set<WindowRec*> live;
  return live;
}

// Maps each watched QObject to its record. Several objects can map to one record: a dialog's
// widget and its client area, or a control and its viewport or combo line edit. DestroyRec removes
// every entry that points at a record it destroys.
QHash<const QObject*, WindowRec*>& Widgets() {
  static QHash<const QObject*, WindowRec*> widgets;
  return widgets;
}

// Records of closed windows are kept a while so that a stale Window the program still holds
// is not soon mistaken for a new window made at the same address.
void Retire(WindowRec* r) {
  // At most 4096 retired records are held; when another arrives, the oldest is freed. Menus, image
  // and control list are cleared first, so their contents go at once while the record's own memory
  // stays allocated.
  static std::deque<std::unique_ptr<WindowRec>> retired;
  r->menus.clear();
  r->menuStates.clear();
  r->image = QImage();
  r->controls.clear();
  retired.emplace_back(r);
  if (retired.size() > 4096) retired.pop_front();
}

// Counts the Deliver calls now running, nested ones included. Only when the outermost returns does
// RefreshGraphics run.
int dispatchDepth = 0;

// Graphic controls show their surfaces as they stand after every handled message, so that
// drawing done by a procedure appears without an explicit redraw.
void RefreshGraphics() {
  // Dialogs and non-graphic controls are skipped. update() only schedules a repaint, so several
  // refreshes in one pass of the event loop cost a single paint.
  for (WindowRec* r : Live())
    if (!r->isDialog && r->kind == Kind::Graphic && r->widget) r->widget->update();
}

// Example: the left button held with Shift gives kMouseLeft | kMouseShift. The middle button and
// Alt add nothing.
intptr_t MouseKeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  intptr_t k = 0;
  if (buttons & Qt::LeftButton) k |= kMouseLeft;
  if (buttons & Qt::RightButton) k |= kMouseRight;
  if (mods & Qt::ShiftModifier) k |= kMouseShift;
  if (mods & Qt::ControlModifier) k |= kMouseControl;
  return k;
}

intptr_t VirtualKeyOf(int key) {
  // Letters and digits pass through as Qt's own key codes.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  // Function keys map onto a consecutive range: F1 gives 0x70, F5 gives 0x74 and F24 gives 0x87.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return kKeyBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return kKeyTab;
    case Qt::Key_Return: case Qt::Key_Enter: return kKeyReturn;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Space: return kKeySpace;
    case Qt::Key_PageUp: return kKeyPageUp;
    case Qt::Key_PageDown: return kKeyPageDown;
    case Qt::Key_End: return kKeyEnd;
    case Qt::Key_Home: return kKeyHome;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return kKeyDelete;
    // Unlisted keys give 0. DeliverKey then sends no KeyDown but can still send a Char for the
    // typed text.
    default: return 0;
  }
}

// True only for widgets mapped to a control's record. The dialog widget, its client area and
// unmapped Qt internals give false.
bool IsControlWidget(QWidget* w) {
  WindowRec* r = w ? RecOf(w) : nullptr;
  return r && !r->isDialog;
}

// Turns Qt's input events into the messages of the window they belong to.
class EventRouter : public QObject {
 protected:
  // Always returns false except for the Return case below, so Qt still handles each event as
  // usual. Objects with no record are ignored.
  bool eventFilter(QObject* obj, QEvent* e) override {
    WindowRec* r = RecOf(obj);
    if (!r || !obj->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(obj);
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        Mouse(r, w, static_cast<QMouseEvent*>(e));
        break;
      case QEvent::Wheel:
        Wheel(r, w, static_cast<QWheelEvent*>(e));
        break;
      case QEvent::KeyPress:
        // Keys count only when they arrive at the record's own widget, not at a watched viewport
        // or combo line edit.
        if (w == r->widget && WantsKeys(r)) {
          auto* k = static_cast<QKeyEvent*>(e);
          const intptr_t key = VirtualKeyOf(k->key());
          // Read before delivery, since the procedure may change returnButton or destroy the
          // control while handling the key.
          const bool pressesButton = key == kKeyReturn && r->returnButton != 0;
          DeliverKey(r, key, k->text());
          // Return in such a field is the field's own: the dialog's default button must not take it.
          if (pressesButton) return true;
        }
        break;
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        // Only edit controls report focus changes. They reach the dialog as Command messages with
        // kSetFocus or kKillFocus.
        if (w == r->widget && !r->isDialog && r->kind == Kind::Edit)
          Notify(r, e->type() == QEvent::FocusIn ? kSetFocus : kKillFocus);
        break;
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate:
        // A modal dialog that has ended still exists until RunModal destroys it, so activation
        // messages stop once it has ended.
        if (w == r->widget && r->isDialog && !r->ended && !r->destroyed)
          Deliver(r, e->type() == QEvent::WindowActivate ? Msg::Activate : Msg::Deactivate, 0, 0);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // A dialog's own procedure hears keys only while none of its controls has the focus.
  static bool WantsKeys(WindowRec* r) {
    // With no focus widget the dialog hears keys. Otherwise the walk from the focus widget up to
    // the dialog stops at the first mapped control on the way.
    if (!r->isDialog) return true;
    QWidget* f = r->widget->focusWidget();
    for (; f && f != r->widget; f = f->parentWidget())
      if (IsControlWidget(f)) return false;
    return true;
  }

  // Where a control's mouse messages come from: a scroll area's viewport, or the control
  // and its own editing field.
  static bool TakesMouseFrom(WindowRec* r, QWidget* w) {
    // A dialog counts only events on its client area, so the menu bar and frame produce no mouse
    // messages. A scroll-area control counts only its viewport, where its content is.
    if (r->isDialog) return w == r->client;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(r->widget.data())) return w == area->viewport();
    return true;
  }

  // Makes the point relative to the dialog's client area or to the control. For graphic controls
  // it also subtracts the frame, so with a sunken 2-pixel frame a click at widget point (10,10)
  // becomes (8,8) on the surface.
  static QPoint ClientPoint(WindowRec* r, QWidget* w, QPoint p) {
    QWidget* base = r->isDialog ? r->client : r->widget.data();
    if (w != base) p = w->mapTo(base, p);
    if (!r->isDialog && r->kind == Kind::Graphic)
      p -= static_cast<QFrame*>(base)->contentsRect().topLeft();
    return p;
  }

  static void Mouse(WindowRec* r, QWidget* w, QMouseEvent* e) {
    if (!TakesMouseFrom(r, w)) return;
    QPoint p = ClientPoint(r, w, e->position().toPoint());
    if (r->isDialog) {
      // Events that reach the client area from one of its controls are the control's.
      bool onControl = IsControlWidget(r->client->childAt(p));
      bool held = r->pressedOnClient && e->type() != QEvent::MouseButtonPress;
      if (onControl && !held) return;
      if (e->type() == QEvent::MouseButtonPress) r->pressedOnClient = true;
      if (e->type() == QEvent::MouseButtonRelease && e->buttons() == Qt::NoButton) r->pressedOnClient = false;
    }
    // Each case below assigns msg or returns, so no message goes out unset.
    Msg msg;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
        if (e->button() == Qt::LeftButton) msg = Msg::LeftDown;
        else if (e->button() == Qt::RightButton) msg = Msg::RightDown;
        else return;
        break;
      case QEvent::MouseButtonDblClick:
        if (e->button() == Qt::LeftButton) msg = Msg::LeftDoubleClick;
        else if (e->button() == Qt::RightButton) msg = Msg::RightDown;
        else return;
        break;
      case QEvent::MouseButtonRelease:
        if (e->button() == Qt::LeftButton) msg = Msg::LeftUp;
        else if (e->button() == Qt::RightButton) msg = Msg::RightUp;
        else return;
        break;
      // Mouse moves are the only other type routed here.
      default:
        msg = Msg::MouseMove;
        break;
    }
    // The first value carries the held buttons with Shift and Control; the second packs the client
    // point with MakePoint.
    Deliver(r, msg, MouseKeysOf(e->buttons(), e->modifiers()), MakePoint(p.x(), p.y()));
  }

  static void Wheel(WindowRec* r, QWidget* w, QWheelEvent* e) {
    if (!TakesMouseFrom(r, w)) return;
    QPoint p = ClientPoint(r, w, e->position().toPoint());
    // Wheel turns over a control in a dialog belong to that control, not to the dialog.
    if (r->isDialog && IsControlWidget(r->client->childAt(p))) return;
    // Fine-grained wheels send parts of a notch; a message goes out per whole notch.
    r->wheelRest += e->angleDelta().y();
    // Division truncates toward zero. For example, three events of 40 leave rests of 40, 80, then
    // 120, which sends one message with 120 and a rest of 0. An event of -130 sends -120 and keeps
    // -10.
    int notches = r->wheelRest / 120;
    if (notches == 0) return;
    r->wheelRest -= notches * 120;
    Deliver(r, Msg::Wheel, notches * 120, MakePoint(p.x(), p.y()));
  }
};

EventRouter& Router() {
  // Allocated once and never deleted, so it outlives every widget it filters.
  static EventRouter* router = new EventRouter;
  return *router;
}

// Mouse tracking makes move events arrive with no button held, so MouseMove messages flow as the
// pointer passes.
void Watch(QWidget* w, WindowRec* r) {
  MapWidget(w, r);
  w->installEventFilter(&Router());
  w->setMouseTracking(true);
}

struct BaseUnits { int x; int y; };

// Dialog base units of a font, as the dialog manager measures them: the average width of
// the 52 letters, rounded, and the character cell's height.
BaseUnits BaseUnitsOf(const QFont& font) {
  QFontMetrics fm(font);
  int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Adding 1 before halving rounds the per-letter average half up. A run 312 pixels wide gives 12
  // per pair and 6 per letter; 338 gives 13 per pair and 7 per letter.
  return {(letters / 26 + 1) / 2, fm.height()};
}

// Rounds v*base/div to the nearest pixel. With a base width of 6, 100 horizontal units become 150
// pixels; with a base height of 16, 20 vertical units become 40.
int Scale(int v, int base, int div) { return static_cast<int>(std::lround(static_cast<double>(v) * base / div)); }

QRect ControlRect(const QRect& r, WindowRec* c) {
  if (c->kind == Kind::ComboBox || c->kind == Kind::DropList) {
    // The template's height counts the dropped list; the field takes the height it needs.
    auto* combo = static_cast<QComboBox*>(c->widget.data());
    int h = combo->sizeHint().height();
    // When the items were measured by the procedure, the field is at least their height plus 6.
    if (c->itemHeight > 0) h = std::max(h, c->itemHeight + 6);
    return QRect(r.x(), r.y(), r.width(), h);
  }
  return r;
}

// Sunken wins when both styles are set. With neither, the widget keeps Qt's default frame.
void SetFrame(QFrame* f, unsigned style) {
  if (style & kSunken) {
    f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    f->setLineWidth(2);
  } else if (style & kBorder) {
    f->setFrameStyle(QFrame::Box | QFrame::Plain);
    f->setLineWidth(1);
  }
}

// An edit's length as the program counts it, each line break being CR LF.
int EditLength(const QString& s) { return static_cast<int>(s.size() + s.count(QLatin1Char('\n'))); }

void OnPlainTextChanged(QPlainTextEdit* edit) {
  WindowRec* r = RecOf(edit);
  if (!r) return;
  // A new text has lost nothing yet.
  r->lost.clear();
  // Changes made by the program are neither trimmed nor reported.
  if (r->programmatic) return;
  QString s = edit->toPlainText();
  if (r->textLimit > 0 && EditLength(s) > r->textLimit) {
    // Text beyond the limit is refused as if it had never been typed.
    int keep = 0, length = 0;
    // Newlines count 2 toward the limit. With a limit of 5, "ab\ncd" keeps a, b and the break
    // (length 4) and c (5); d would make 6, so the text becomes "ab\nc".
    while (keep < s.size() && length + (s[keep] == QLatin1Char('\n') ? 2 : 1) <= r->textLimit)
      length += s[keep++] == QLatin1Char('\n') ? 2 : 1;
    // The flag makes the textChanged signal raised by setPlainText return early, so the trimmed
    // text is neither trimmed again nor reported. Refused input sends no kEditChange.
    r->programmatic = true;
    edit->setPlainText(s.left(keep));
    // setPlainText leaves the cursor at the start; moving it to the end puts it after the kept
    // text.
    edit->moveCursor(QTextCursor::End);
    r->programmatic = false;
    return;
  }
  Notify(r, kEditChange);
}

// The record is mapped only after this returns, so each handler looks up its record with RecOf
// when the signal fires. Each connection uses the widget as its context, so it ends when the
// widget is deleted.
QWidget* MakeControlWidget(const Control& ctl, QWidget* parent) {
  QString text = text::ToQ(ctl.text);
  switch (ctl.kind) {
    case Kind::Button:
    case Kind::DefaultButton: {
      auto* b = new QPushButton(text, parent);
      // Only a default button takes Enter typed elsewhere in the dialog (see keyPressEvent).
      b->setAutoDefault(false);
      b->setDefault(ctl.kind == Kind::DefaultButton);
      QObject::connect(b, &QPushButton::clicked, b, [b] {
        if (WindowRec* r = RecOf(b)) Notify(r, kClicked);
      });
      return b;
    }
    case Kind::CheckBox: {
      auto* b = new QCheckBox(text, parent);
      QObject::connect(b, &QCheckBox::clicked, b, [b] {
        if (WindowRec* r = RecOf(b)) Notify(r, kClicked);
      });
      return b;
    }
    case Kind::OptionBox: {
      auto* b = new QRadioButton(text, parent);
      // Every control shares the client area as parent, so Qt's own exclusivity would join all
      // option boxes into one group. CheckOptionInGroup applies the template's groups instead.
      b->setAutoExclusive(false);
      QObject::connect(b, &QRadioButton::clicked, b, [b] {
        WindowRec* r = RecOf(b);
        if (!r) return;
        CheckOptionInGroup(r);
        Notify(r, kClicked);
      });
      return b;
    }
    case Kind::GroupFrame: {
      auto* g = new QGroupBox(text, parent);
      // Clicks pass through the frame to the controls inside it. CreateDialog also lowers it
      // beneath the controls made earlier.
      g->setAttribute(Qt::WA_TransparentForMouseEvents);
      g->setFocusPolicy(Qt::NoFocus);
      return g;
    }
    case Kind::Label: {
      auto* l = new QLabel(text, parent);
      l->setTextFormat(Qt::PlainText);
      l->setWordWrap(true);
      Qt::Alignment h = (ctl.style & kCentred) ? Qt::AlignHCenter
                        : (ctl.style & kRight)  ? Qt::AlignRight
                                                : Qt::AlignLeft;
      l->setAlignment(h | Qt::AlignTop);
      SetFrame(l, ctl.style);
      // A label without kNotify lets mouse events through to the client area, so the dialog's
      // procedure hears them.
      if (!(ctl.style & kNotify)) l->setAttribute(Qt::WA_TransparentForMouseEvents);
      return l;
    }
    case Kind::Edit: {
      if (ctl.style & kMultiLine) {
        auto* e = new QPlainTextEdit(parent);
        QString t = text;
        // Template text breaks lines with CR LF; the plain text edit uses bare newlines.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        e->setPlainText(t);
        e->setLineWrapMode((ctl.style & kHScroll) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        e->setVerticalScrollBarPolicy((ctl.style & kVScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        e->setReadOnly(ctl.style & kReadOnly);
        // Tab moves the focus on instead of inserting a tab character.
        e->setTabChangesFocus(true);
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [e] { OnPlainTextChanged(e); });
        return e;
      }
      auto* e = new QLineEdit(text, parent);
      e->setReadOnly(ctl.style & kReadOnly);
      if (ctl.style & kDigitsOnly)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
      QObject::connect(e, &QLineEdit::textChanged, e, [e] {
        WindowRec* r = RecOf(e);
        // Clearing happens on every change, including the program's own. Only user changes are
        // reported.
        if (r) r->lost.clear();
        if (r && !r->programmatic) Notify(r, kEditChange);
      });
      return e;
    }
    case Kind::ListBox: {
      auto* l = new QListWidget(parent);
      l->setSelectionMode(QAbstractItemView::SingleSelection);
      l->setUniformItemSizes(true);
      l->setItemDelegate(new ItemDelegate(l, l));
      l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      // Selection changes made by the program are silent. A double-click is reported whatever set
      // the selection.
      QObject::connect(l, &QListWidget::currentRowChanged, l, [l] {
        WindowRec* r = RecOf(l);
        if (r && !r->programmatic) Notify(r, kSelChange);
      });
      QObject::connect(l, &QListWidget::itemDoubleClicked, l, [l] {
        if (WindowRec* r = RecOf(l)) Notify(r, kListDoubleClick);
      });
      return l;
    }
    case Kind::ComboBox:
    case Kind::DropList: {
      auto* b = new OwnerCombo(parent);
      b->setItemDelegate(new ItemDelegate(b, b));
      if (ctl.kind == Kind::ComboBox) {
        b->setEditable(true);
        // Typed text never becomes a list item, and no completion is offered.
        b->setInsertPolicy(QComboBox::NoInsert);
        b->setCompleter(nullptr);
        b->setEditText(text);
        // textChanged fires for the program's changes too, so it only clears lost. textEdited
        // fires for typing alone and sends kComboEditChange.
        QObject::connect(b->lineEdit(), &QLineEdit::textChanged, b, [b] {
          if (WindowRec* r = RecOf(b)) r->lost.clear();
        });
        QObject::connect(b->lineEdit(), &QLineEdit::textEdited, b, [b] {
          WindowRec* r = RecOf(b);
          if (r && !r->programmatic) Notify(r, kComboEditChange);
        });
      }
      QObject::connect(b, &QComboBox::currentIndexChanged, b, [b] {
        WindowRec* r = RecOf(b);
        if (r && !r->programmatic) Notify(r, kSelChange);
      });
      // activated fires when the user picks an item, even the one already chosen, so every such
      // pick sends kSelEndOk.
      QObject::connect(b, &QComboBox::activated, b, [b] {
        if (WindowRec* r = RecOf(b)) Notify(r, kSelEndOk);
      });
      return b;
    }
    case Kind::Graphic: {
      auto* g = new GraphicWidget(parent);
      SetFrame(g, ctl.style);
      g->setFocusPolicy(Qt::ClickFocus);
      // On a child widget the title is not displayed; it keeps the template text with the widget.
      g->setWindowTitle(text);
      return g;
    }
    case Kind::Icon: {
      auto* i = new IconWidget(parent);
      SetFrame(i, ctl.style);
      if (!(ctl.style & kNotify)) i->setAttribute(Qt::WA_TransparentForMouseEvents);
      return i;
    }
  }
  // A kind not handled above gets a plain empty widget.
  return new QWidget(parent);
}

// Tests have no window manager to activate windows later; there a window is active at once.
void ActivateWindow(QWidget* top) {
  top->activateWindow();
  // setActiveWindow runs only in test mode, for a visible window that activateWindow did not make
  // active.
  if (Test().on && top->isVisible() && QApplication::activeWindow() != top) QApplication::setActiveWindow(top);
}

// The dialog widget's property holding its template's position in pixels (-1: centred).
constexpr const char* kPlacedAt = "velunaPlacedAt";

// Centres the dialog over its owner when the owner is visible, otherwise over the primary screen's
// available area. Each axis with a template position then overrides the centred value. For an
// owner at (100,100) sized 800x600, a 300x200 dialog goes to (349,299).
void ShowCentred(WindowRec* d) {
  QWidget* w = d->widget;
  QRect area;
  if (d->owner && IsLive(d->owner) && d->owner->widget && d->owner->widget->isVisible())
    area = d->owner->widget->geometry();
  else if (QScreen* s = QGuiApplication::primaryScreen())
    area = s->availableGeometry();
  QPoint at;
  if (area.isValid()) {
    at = area.center() - QPoint(w->width() / 2, w->height() / 2);
    // Clamping is to absolute 0, so a centred dialog never starts left of or above the origin.
    at = QPoint(std::max(at.x(), 0), std::max(at.y(), 0));
  }
  // A template's own position counts from the screen's top-left, as screen coordinates do.
  QPoint placed = w->property(kPlacedAt).toPoint();
  QPoint origin;
  if (QScreen* s = QGuiApplication::primaryScreen()) origin = s->availableGeometry().topLeft();
  if (placed.x() >= 0) at.setX(origin.x() + placed.x());
  if (placed.y() >= 0) at.setY(origin.y() + placed.y());
  // With no screen and no template position, the window stays where Qt puts it.
  if (area.isValid() || placed.x() >= 0 || placed.y() >= 0) w->move(at);
  // The transient parent is set before show, so the window manager learns of it when the window
  // first appears.
  KeepAboveOwner(w, d->owner);
  w->show();
  w->raise();
  ActivateWindow(w);
}

// Order: Destroy goes to the dialog, then to each of its controls. Then the modal loop ends,
// timers stop, records leave the live set, surfaces are released, widgets are unmapped and
// deleted, the owner is re-enabled, and finally the records are retired.
void DestroyRec(WindowRec* r) {
  if (!IsLive(r) || r->destroyed) return;
  // Set before any delivery, so a DestroyWindow made from inside a Destroy handler returns at the
  // first check.
  r->destroyed = true;
  // The procedures hear Destroy while their windows can still be read.
  Deliver(r, Msg::Destroy, 0, 0);
  std::vector<WindowRec*> all{r};
  if (r->isDialog) {
    for (WindowRec* c : r->controls) {
      c->destroyed = true;
      Deliver(c, Msg::Destroy, 0, 0);
      all.push_back(c);
    }
  } else if (r->parent) {
    // A control destroyed alone is removed from its dialog's list; a dialog's controls are
    // destroyed with it instead.
    auto& list = r->parent->controls;
    list.erase(std::remove(list.begin(), list.end(), r), list.end());
  }
  r->ended = true;
  // Writing the result and exiting the loop let a RunModal that waits on this dialog return. Its
  // while condition then sees ended.
  if (r->result) *r->result = r->endCode;
  if (r->loop) r->loop->exit();
  for (WindowRec* c : all) {
    for (auto& [id, t] : c->timers)
      if (t.timer) {
        t.timer->stop();
        // deleteLater, since the timer may be inside the very timeout that led here.
        t.timer->deleteLater();
      }
    c->timers.clear();
    Live().erase(c);
    if (c->surface) {
      gfx::ReleaseBitmap(c->surface);
      c->surface = nullptr;
    }
  }
  // Every mapped object of these records goes, including viewports, combo line edits and the
  // client area.
  for (auto it = Widgets().begin(); it != Widgets().end();) {
    if (std::find(all.begin(), all.end(), it.value()) != all.end()) it = Widgets().erase(it);
    else ++it;
  }
  if (r->widget) {
    r->widget->hide();
    // Deleting a dialog's widget also deletes the client area and the control widgets under it.
    r->widget->deleteLater();
  }
  // The owner is re-enabled only when RunModal disabled it.
  if (r->isDialog && r->ownerDisabled && r->owner && IsLive(r->owner) && r->owner->widget)
    r->owner->widget->setEnabled(true);
  // Retired last, since every step above still reads the records.
  for (WindowRec* c : all) Retire(c);
}

}  // namespace

// Registry.

bool IsLive(const WindowRec* r) { return r && Live().count(const_cast<WindowRec*>(r)) > 0; }

// Unmapped objects give nullptr.
WindowRec* RecOf(const QObject* widget) { return Widgets().value(widget, nullptr); }

void MapWidget(const QObject* widget, WindowRec* r) { Widgets().insert(widget, r); }

void UnmapWidget(const QObject* widget) { Widgets().remove(widget); }

// If the given owner is dead, being destroyed or has no widget, a live main window is chosen. The
// loop keeps the first candidate unless a later visible one replaces an invisible choice.
void KeepAboveOwner(QWidget* window, WindowRec* owner) {
  if (!IsLive(owner) || owner->destroyed || !owner->widget) {
    // A window opened without owner belongs to the program's main window, if one is open;
    // a main window belongs to none.
    WindowRec* self = RecOf(window);
    owner = nullptr;
    if (self && self->mainWindow) return;
    for (WindowRec* r : Live()) {
      if (!r->isDialog || !r->mainWindow || r->destroyed || !r->widget || r->widget == window) continue;
      if (!owner || (r->widget->isVisible() && !owner->widget->isVisible())) owner = r;
    }
    if (!owner) return;
  }
  // The owner widget's top-level window becomes the transient parent.
  QWidget* above = owner->widget->window();
  if (above == window) return;
  // The native windows exist from here on, so the window manager hears of the tie when the
  // window is shown.
  above->winId();
  window->winId();
  window->windowHandle()->setTransientParent(above->windowHandle());
}

// Returns the dialog itself, a control's live dialog, or nullptr.
WindowRec* DialogOf(WindowRec* r) {
  if (!IsLive(r)) return nullptr;
  return r->isDialog ? r : (IsLive(r->parent) ? r->parent : nullptr);
}

// The dialog argument may also be a control, which resolves to its dialog. With duplicate ids, the
// control earliest in template order wins.
WindowRec* FindControl(Window dialog, int id) {
  WindowRec* d = DialogOf(dialog);
  if (!d) return nullptr;
  for (WindowRec* c : d->controls)
    if (c->id == id) return c;
  return nullptr;
}

// Returns the procedure's result, or 0 for a dead record or one without a procedure. The Depth
// guard's destructor runs after the procedure returns, refreshing graphics once the outermost
// delivery ends.
intptr_t Deliver(WindowRec* r, Msg msg, intptr_t first, intptr_t second) {
  if (!IsLive(r) || !r->proc) return 0;
  struct Depth {
    Depth() { ++dispatchDepth; }
    ~Depth() {
      if (--dispatchDepth == 0) RefreshGraphics();
    }
  } depth;
  return r->proc(r, msg, first, second);
}

// A control's notification reaches its dialog as Command, with the control id first and the code
// second. Dialogs send none.
void Notify(WindowRec* control, intptr_t code) {
  if (!IsLive(control) || control->isDialog) return;
  Deliver(control->parent, Msg::Command, control->id, code);
}

// A nonzero answer to Close keeps the dialog open. A zero answer ends it with kCancel, unless the
// handler already ended or destroyed it.
void RequestClose(WindowRec* d) {
  if (!IsLive(d) || d->ended || d->destroyed) return;
  if (Deliver(d, Msg::Close, 0, 0) == 0 && IsLive(d) && !d->ended && !d->destroyed) EndDialogRec(d, kCancel);
}

// A modeless dialog is destroyed at once. A modal one is only marked ended and its loop left;
// RunModal destroys it afterwards. A later call before that overwrites the code.
void EndDialogRec(WindowRec* d, int code) {
  if (!IsLive(d) || d->destroyed) return;
  if (!d->modal) {
    d->endCode = code;
    DestroyRec(d);
    return;
  }
  d->ended = true;
  d->endCode = code;
  if (d->result) *d->result = code;
  if (d->loop) d->loop->exit();
}

// Always returns 0. A press gives a graphic control the focus. Graphic, label and icon controls
// with kNotify report left clicks and double-clicks. Return clicks the dialog's returnButton if
// that button is enabled and not hidden.
intptr_t DefaultControlProc(Window window, Msg msg, intptr_t first, intptr_t) {
  WindowRec* r = window;
  if (!IsLive(r) || r->isDialog) return 0;
  bool notifies = (r->style & kNotify) && (r->kind == Kind::Graphic || r->kind == Kind::Label || r->kind == Kind::Icon);
  switch (msg) {
    case Msg::LeftDown:
    case Msg::RightDown:
      if (r->kind == Kind::Graphic && r->widget) r->widget->setFocus(Qt::MouseFocusReason);
      if (msg == Msg::LeftDown && notifies) Notify(r, kClicked);
      break;
    case Msg::LeftDoubleClick:
      if (notifies) Notify(r, kDoubleClicked);
      break;
    case Msg::KeyDown:
      if (first == kKeyReturn && r->returnButton != 0) {
        WindowRec* b = FindControl(r->parent, r->returnButton);
        // isHidden tests only the button's own flag, so a button in a dialog not yet shown still
        // counts.
        if (b && b->widget && b->widget->isEnabled() && !b->widget->isHidden())
          static_cast<QAbstractButton*>(b->widget.data())->click();
      }
      break;
    default:
      break;
  }
  return 0;
}

void DeliverKey(WindowRec* r, intptr_t virtualKey, const QString& typed) {
  // The procedure may destroy the window during KeyDown, so liveness is checked again before Char.
  if (virtualKey) Deliver(r, Msg::KeyDown, virtualKey, 0);
  if (!IsLive(r) || typed.isEmpty() || typed[0] == QChar(0x7F)) return;
  std::string b = text::FromQ(typed.left(1));
  // Only the first typed character is sent, and only when it converts to exactly one byte; other
  // characters produce no Char.
  if (b.size() == 1) Deliver(r, Msg::Char, static_cast<unsigned char>(b[0]), 0);
}

QFont MakeQFont(const std::string& face, int points, bool bold, bool italic) {
  QString f = text::ToQ(face).trimmed();
  QString lower = f.toLower();
  // An empty face and the listed names become the Liberation family written beside them.
  if (f.isEmpty() || lower == u"ms sans serif" || lower == u"ms shell dlg" || lower == u"ms shell dlg 2" ||
      lower == u"microsoft sans serif" || lower == u"arial")
    f = QStringLiteral("Liberation Sans");
  else if (lower == u"times new roman")
    f = QStringLiteral("Liberation Serif");
  else if (lower == u"courier new" || lower == u"courier")
    f = QStringLiteral("Liberation Mono");
  QFont q(f);
  if (points <= 0) points = 8;
  // Points convert at 96 pixels per inch: 8 points gives lround(10.67) = 11 pixels. A size of 0 or
  // less means 8 points, and the result is at least 1 pixel.
  q.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
  q.setBold(bold);
  q.setItalic(italic);
  return q;
}

// Checks the chosen box and unchecks every other option box with the same group number in its
// dialog. Group numbers come from CreateDialog.
void CheckOptionInGroup(WindowRec* chosen) {
  if (!IsLive(chosen) || chosen->kind != Kind::OptionBox || !chosen->parent) return;
  for (WindowRec* c : chosen->parent->controls)
    if (c->kind == Kind::OptionBox && c->optionGroup == chosen->optionGroup && c->widget)
      static_cast<QAbstractButton*>(c->widget.data())->setChecked(c == chosen);
}

// Dialog units.

int DialogUnitsToPixelsX(const DialogTemplate& t, int x) {
  // The font is rebuilt and measured on each call; 4 horizontal units make one base width.
  return Scale(x, BaseUnitsOf(MakeQFont(t.font, t.points, t.bold)).x, 4);
}

int DialogUnitsToPixelsY(const DialogTemplate& t, int y) {
  // 8 vertical units make one character cell height.
  return Scale(y, BaseUnitsOf(MakeQFont(t.font, t.points, t.bold)).y, 8);
}

// Widgets.

void DialogWidget::closeEvent(QCloseEvent* e) {
  // Ignoring the event keeps Qt from hiding the window; closing goes through the procedure's
  // answer to Close.
  e->ignore();
  if (WindowRec* r = RecOf(this)) RequestClose(r);
}

void DialogWidget::keyPressEvent(QKeyEvent* e) {
  WindowRec* r = RecOf(this);
  bool plain = e->modifiers() == Qt::NoModifier ||
               (e->modifiers() == Qt::KeypadModifier && e->key() == Qt::Key_Enter);
  if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
    // Enter presses the button that has the focus, otherwise the default button, otherwise
    // nothing: never the first button Qt would pick, which may be "Salir" or "Borrar".
    auto usable = [](QPushButton* b) { return b && b->isVisible() && b->isEnabled(); };
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); usable(focused)) {
      focused->click();
      return;
    }
    for (QPushButton* b : findChildren<QPushButton*>())
      if (b->isDefault() && usable(b)) {
        b->click();
        return;
      }
    // With no usable button, Enter is swallowed so QDialog picks none.
    e->accept();
    return;
  }
  // Esc in a main window would end the program and lose the page; only dialogs take it.
  if (plain && e->key() == Qt::Key_Escape && r && r->mainWindow) {
    e->accept();
    return;
  }
  // Esc in other dialogs reaches QDialog, which calls reject() and so RequestClose.
  QDialog::keyPressEvent(e);
}

void DialogWidget::reject() {
  // Overridden, so Esc asks the procedure instead of hiding the dialog directly.
  if (WindowRec* r = RecOf(this)) RequestClose(r);
}

void DialogWidget::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  LayOut();
}

// The menu bar, if any, takes its hinted height at the top and the client area fills the rest.
// This runs on every resize and once in CreateDialog.
void DialogWidget::LayOut() {
  WindowRec* r = RecOf(this);
  if (!r) return;
  int bar = r->menuBar ? r->menuBar->sizeHint().height() : 0;
  if (r->menuBar) r->menuBar->setGeometry(0, 0, width(), bar);
  if (r->client) r->client->setGeometry(0, bar, width(), height() - bar);
}

void GraphicWidget::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  QPainter p(this);
  QRect inside = contentsRect();
  p.fillRect(inside, Qt::white);
  WindowRec* r = RecOf(this);
  // The surface is drawn unscaled at the contents origin; any part of the area it does not cover
  // stays white.
  if (r && r->surface) p.drawImage(inside.topLeft(), gfx::ImageOf(*r->surface));
}

void IconWidget::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  WindowRec* r = RecOf(this);
  if (!r || r->image.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The image is stretched to fill the contents rectangle, with smoothing.
  p.drawImage(contentsRect(), r->image);
}

// Windows.

Window CreateDialog(const DialogTemplate& t, Window owner, Proc proc) {
  // Hiding or destroying the last dialog then no longer ends the application's event loop.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
    app->setQuitOnLastWindowClosed(false);
  auto* d = new WindowRec;
  d->isDialog = true;
  d->proc = proc;
  // Given a control as owner, the dialog is owned by that control's dialog.
  d->owner = DialogOf(owner);
  d->resizable = t.resizable;
  d->mainWindow = t.minimiseBox;

  // A window that can be minimised is a main window to the window manager, not a dialog.
  Qt::WindowFlags type = t.toolWindow ? Qt::Tool : t.minimiseBox ? Qt::Window : Qt::Dialog;
  Qt::WindowFlags flags = type | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (t.minimiseBox) flags |= Qt::WindowMinimizeButtonHint;
  if (t.topmost) flags |= Qt::WindowStaysOnTopHint;
  // A captionless window drops every hint above, including stay-on-top and the minimise button.
  if (t.captionless) flags = type | Qt::FramelessWindowHint;
  auto* w = new DialogWidget(flags);
  d->widget = w;
  w->setWindowTitle(text::ToQ(t.caption));
  d->templateCaption = t.caption;
  QFont font = MakeQFont(t.font, t.points, t.bold);
  w->setFont(font);
  if (!t.icon.empty()) {
    QImage icon = desktop::ResourceImage(t.icon);
    if (!icon.isNull()) w->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
  }
  // The dialog is live and mapped before its controls are made, so RecOf and Deliver work for it
  // from here on.
  Live().insert(d);
  MapWidget(w, d);
  w->installEventFilter(&Router());
  d->client = new QWidget(w);
  Watch(d->client, d);

  BaseUnits base = BaseUnitsOf(font);
  bool dialogUnits = t.units == Units::Dialog;
  // Template values convert only in dialog units; otherwise they are already pixels.
  auto px = [&](int v) { return dialogUnits ? Scale(v, base.x, 4) : v; };
  auto py = [&](int v) { return dialogUnits ? Scale(v, base.y, 8) : v; };
  w->clientSize = QSize(px(t.w), py(t.h));
  // A negative template coordinate is stored as -1, which ShowCentred reads as centred on that
  // axis.
  w->setProperty(kPlacedAt, QPoint(t.x >= 0 ? px(t.x) : -1, t.y >= 0 ? py(t.y) : -1));

  // The first option box opens group 0, and each later one with kGroupStart opens the next.
  // Options A, B and C with C marked kGroupStart get 0, 0 and 1; other controls do not affect the
  // count.
  int group = -1;
  for (const Control& ctl : t.controls) {
    auto* c = new WindowRec;
    c->id = ctl.id;
    c->parent = d;
    c->kind = ctl.kind;
    c->style = ctl.style;
    c->proc = DefaultControlProc;
    if (ctl.kind == Kind::OptionBox) {
      if (group < 0 || (ctl.style & kGroupStart)) ++group;
      c->optionGroup = group;
    }
    QWidget* cw = MakeControlWidget(ctl, d->client);
    c->widget = cw;
    // A control gets its own font only when it sets a face, a size or italic. It inherits the
    // dialog's bold only when it gives neither face nor size, so a control setting just italic
    // keeps the dialog's face, size and bold.
    if (!ctl.font.empty() || ctl.points > 0 || ctl.italic)
      cw->setFont(MakeQFont(ctl.font.empty() ? t.font : ctl.font, ctl.points > 0 ? ctl.points : t.points,
                            ctl.font.empty() && ctl.points <= 0 ? t.bold : ctl.bold, ctl.italic));
    Live().insert(c);
    d->controls.push_back(c);
    Watch(cw, c);
    // A viewport or combo line edit maps to the same record, so its events and signals reach the
    // control.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(cw)) Watch(area->viewport(), c);
    if (auto* combo = qobject_cast<QComboBox*>(cw); combo && combo->lineEdit()) Watch(combo->lineEdit(), c);
    // Geometry is set before the surface is made, so the surface matches the frame's inside size,
    // which then stays fixed.
    cw->setGeometry(ControlRect(QRect(px(ctl.x), py(ctl.y), px(ctl.w), py(ctl.h)), c));
    if (ctl.kind == Kind::Graphic) {
      QSize inside = static_cast<QFrame*>(cw)->contentsRect().size();
      c->surface = gfx::MakeBitmap(inside.width(), inside.height());
    } else if (ctl.kind == Kind::Icon) {
      c->imageName = ctl.text;
      c->image = desktop::ResourceImage(ctl.text);
    } else if (ctl.kind == Kind::GroupFrame) {
      // Lowering puts the frame beneath the controls made before it; later controls are above it
      // already.
      cw->lower();
    }
    if (ctl.style & kHidden) cw->hide();
    if (ctl.style & kDisabled) cw->setEnabled(false);
  }
  // A resizable dialog only starts at the template size; others keep it fixed.
  if (t.resizable) w->resize(w->clientSize);
  else w->setFixedSize(w->clientSize);
  w->LayOut();

  // Owner-drawn lines are measured once, before the dialog's initialisation.
  for (WindowRec* c : d->controls) {
    if (!(c->style & kOwnerDraw) || (c->kind != Kind::ListBox && c->kind != Kind::ComboBox && c->kind != Kind::DropList))
      continue;
    // The fields start as the control id, 0 and the font's line height, which the procedure may
    // change. If the control dies during the message, measuring stops, and a height below 1
    // becomes 1.
    MeasureItemInfo info{c->id, 0, QFontMetrics(c->widget->font()).height()};
    Deliver(d, Msg::MeasureItem, c->id, reinterpret_cast<intptr_t>(&info));
    if (!IsLive(c)) break;
    c->itemHeight = std::max(1, info.height);
    // Combo fields are resized now that their item height is known; list boxes keep their
    // geometry.
    if (c->kind != Kind::ListBox) c->widget->setGeometry(ControlRect(c->widget->geometry(), c));
  }
  // nullptr when the procedure destroyed the dialog while measuring.
  return IsLive(d) ? d : nullptr;
}

int RunModal(Window dialog) {
  WindowRec* d = dialog;
  // Returns -1 for a dead record, a control, a dialog being destroyed, or one that is already
  // modal.
  if (!IsLive(d) || !d->isDialog || d->destroyed || d->modal) return -1;
  d->modal = true;
  int result = 0;
  // EndDialogRec and DestroyRec write the end code into result through this pointer.
  d->result = &result;
  if (d->owner && IsLive(d->owner) && d->owner->widget && d->owner->widget->isEnabled()) {
    d->owner->widget->setEnabled(false);
    d->ownerDisabled = true;
  }
  // Init comes before showing. A procedure that ends the dialog during Init means it is never
  // shown, and its code is returned.
  Deliver(d, Msg::Init, 0, 0);
  if (IsLive(d) && !d->ended && !d->destroyed) {
    std::string caption = d->templateCaption;
    ShowCentred(d);
    // Tests run no event loop. If no queued action ran, or the dialog is still open after one, the
    // caption is recorded as unexpected and the dialog ends with -1.
    if (Test().on) {
      Test().opened.push_back(caption);
      bool acted = RunQueuedAction(d);
      if (!acted || (IsLive(d) && !d->ended && !d->destroyed)) {
        Test().unexpected.push_back(caption);
        EndDialogRec(d, -1);
      }
    } else {
      QEventLoop loop;
      d->loop = &loop;
      while (IsLive(d) && !d->ended && !d->destroyed) loop.exec(QEventLoop::DialogExec);
      // The loop lives on this stack frame, so the pointer to it is cleared before it goes.
      if (IsLive(d)) d->loop = nullptr;
    }
  }
  if (IsLive(d)) {
    // result already holds the end code, so the pointer is cleared before DestroyRec.
    d->result = nullptr;
    DestroyRec(d);
  }
  return result;
}

// If creation fails, RunModal receives nullptr and returns -1.
int RunModal(const DialogTemplate& t, Window owner, Proc proc) { return RunModal(CreateDialog(t, owner, proc)); }

Window ShowModeless(const DialogTemplate& t, Window owner, Proc proc) {
  WindowRec* d = CreateDialog(t, owner, proc);
  if (!d) return nullptr;
  // Ending a modeless dialog destroys it at once, so only liveness and destruction are checked
  // after Init.
  Deliver(d, Msg::Init, 0, 0);
  if (!IsLive(d) || d->destroyed) return nullptr;
  ShowCentred(d);
  if (Test().on) {
    Test().opened.push_back(d->templateCaption);
    RunQueuedAction(d);
  }
  return IsLive(d) ? d : nullptr;
}

void EndDialog(Window dialog, int code) { EndDialogRec(DialogOf(dialog), code); }

// Works for dialogs and for single controls.
void DestroyWindow(Window window) { DestroyRec(IsLive(window) ? window : nullptr); }

bool IsWindow(Window window) { return IsLive(window); }

Window Item(Window dialog, int id) { return FindControl(dialog, id); }

int ItemId(Window control) { return IsLive(control) ? control->id : 0; }

Window Parent(Window control) {
  if (!IsLive(control)) return nullptr;
  // A dialog's parent is its owner; a control's parent is its dialog.
  WindowRec* p = control->isDialog ? control->owner : control->parent;
  return IsLive(p) ? p : nullptr;
}

intptr_t SendMessage(Window window, Msg msg, intptr_t first, intptr_t second) {
  // Synchronous: returns whatever the procedure returns.
  return Deliver(window, msg, first, second);
}

void PostCommand(Window window, int id, intptr_t notification) {
  WindowRec* r = window;
  if (!QCoreApplication::instance()) return;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [r, id, notification] {
        if (IsLive(r)) Deliver(r, Msg::Command, id, notification);
      },
      Qt::QueuedConnection);
}

// Focus, timers, subclassing, cursors.

void SetFocus(Window window) {
  if (!IsLive(window) || !window->widget) return;
  QWidget* top = window->widget->window();
  // A visible top-level that is not active is activated first, so the focus can land in it.
  if (!top->isActiveWindow() && top->isVisible()) ActivateWindow(top);
  window->widget->setFocus(Qt::OtherFocusReason);
}

Window Focused() {
  // Falls back to the active window's focus widget. The walk up stops at the first mapped widget,
  // which may be a control, a client area or a dialog.
  QWidget* f = QApplication::focusWidget();
  if (!f)
    if (QWidget* active = QApplication::activeWindow()) f = active->focusWidget();
  for (; f; f = f->parentWidget())
    if (WindowRec* r = RecOf(f)) return r;
  return nullptr;
}

namespace {
// Returns false when the window or the timer is gone. Otherwise it returns true, even when a
// firing is skipped because the timer is already running its handler.
bool FireTimerRec(WindowRec* r, int id) {
  if (!IsLive(r)) return false;
  auto it = r->timers.find(id);
  if (it == r->timers.end()) return false;
  // A handler that runs a dialog of its own is not entered again by its own timer.
  if (it->second.firing) return true;
  it->second.firing = true;
  Deliver(r, Msg::Timer, id, 0);
  if (IsLive(r)) {
    // Looked up again, since the handler may set or kill timers and invalidate the iterator.
    it = r->timers.find(id);
    if (it != r->timers.end()) it->second.firing = false;
  }
  return true;
}
}  // namespace

void SetTimer(Window window, int id, int milliseconds) {
  if (!IsLive(window) || window->destroyed) return;
  // Setting an id that exists restarts it with the new interval.
  TimerState& t = window->timers[id];
  t.milliseconds = milliseconds;
  // In tests no QTimer is made; only the interval is kept, and testing::FireTimer fires the timer.
  if (Test().on) return;
  if (!t.timer) {
    t.timer = new QTimer;
    WindowRec* r = window;
    QObject::connect(t.timer, &QTimer::timeout, t.timer, [r, id] { FireTimerRec(r, id); });
  }
  // Intervals of 0 or less run every millisecond.
  t.timer->start(std::max(1, milliseconds));
}

void KillTimer(Window window, int id) {
  // Unknown windows or ids are ignored.
  if (!IsLive(window)) return;
  auto it = window->timers.find(id);
  if (it == window->timers.end()) return;
  if (it->second.timer) {
    it->second.timer->stop();
    it->second.timer->deleteLater();
  }
  window->timers.erase(it);
}

// Returns the previous procedure, so the new one can pass messages on with CallOld. Dialogs can be
// subclassed too.
Proc SubclassControl(Window control, Proc proc) {
  if (!IsLive(control)) return nullptr;
  Proc old = control->proc;
  control->proc = proc;
  return old;
}

intptr_t CallOld(Proc old, Window window, Msg msg, intptr_t first, intptr_t second) {
  // A null old procedure gives 0.
  return old ? old(window, msg, first, second) : 0;
}

void SetCursor(Window window, Cursor c) {
  if (!IsLive(window) || !window->widget) return;
  Qt::CursorShape shape = c == Cursor::Cross ? Qt::CrossCursor
                          : c == Cursor::Hand ? Qt::PointingHandCursor
                          : c == Cursor::Wait ? Qt::WaitCursor
                                              : Qt::ArrowCursor;
  window->widget->setCursor(shape);
}

WaitCursor::WaitCursor() {
  // Without a GUI application nothing is shown, and shown_ keeps the destructor from restoring a
  // cursor it never set.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  shown_ = true;
}

WaitCursor::~WaitCursor() {
  if (shown_) QGuiApplication::restoreOverrideCursor();
}

void PumpMessages() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last;
  static bool pumped = false;
  Clock::time_point now = Clock::now();
  // The first call always processes events; later calls within 10 ms of the last processing call
  // return at once.
  if (!QCoreApplication::instance() || (pumped && now - last < std::chrono::milliseconds(10))) return;
  pumped = true;
  last = now;
  QCoreApplication::processEvents();
}

namespace testing {

// Fires a timer by hand, the only way timers fire in test mode.
bool FireTimer(Window window, int id) { return FireTimerRec(window, id); }

// True from SetTimer until KillTimer or destruction, in test mode too.
bool TimerRunning(Window window, int id) { return IsLive(window) && window->timers.count(id) > 0; }

}  // namespace testing
}  // namespace ui

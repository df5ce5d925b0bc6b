// Reading and changing controls: texts, checks, lists and combos, owner-drawn lines,
// graphic surfaces, icons, fonts and colours.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStylePainter>

#include "platform/desktop/resources_qt.h"
#include "platform/gfx/gfx_qt.h"
#include "platform/text/qt_text.h"
#include "platform/ui/ui_internal.h"

namespace ui {

namespace {

// Both kinds of combo share one widget class, so each place that needs a combo treats them alike.
bool IsCombo(const WindowRec* c) { return c->kind == Kind::ComboBox || c->kind == Kind::DropList; }
bool IsList(const WindowRec* c) { return c->kind == Kind::ListBox; }

// The casts hold only while a control's kind matches the widget it was built with. Any other kind
// gives null, so callers can try the combo and then the list.
QComboBox* ComboOf(WindowRec* c) { return IsCombo(c) ? static_cast<QComboBox*>(c->widget.data()) : nullptr; }
QListWidget* ListOf(WindowRec* c) { return IsList(c) ? static_cast<QListWidget*>(c->widget.data()) : nullptr; }

// Changes the program makes send none of the notifications a user's change sends.
struct Quietly {
  // The flag's earlier value is kept, so nested Quietly scopes on the same control restore in
  // order and the outer one still stays quiet.
  explicit Quietly(WindowRec* r) : r_(r), was_(r->programmatic) { r->programmatic = true; }
  ~Quietly() {
    // A quiet change can end in the control being destroyed; the record is then left untouched.
    if (IsLive(r_)) r_->programmatic = was_;
  }
  WindowRec* r_;
  bool was_;
};

// A control that exists but has no widget counts as absent, so every public call below does
// nothing or returns its empty value for it.
WindowRec* Usable(Window dialog, int id) {
  WindowRec* c = FindControl(dialog, id);
  return c && c->widget ? c : nullptr;
}

// The name is kept beside the loaded image, because an icon's text reads back as the resource name
// it was given.
void SetImageOf(WindowRec* c, std::string_view name) {
  c->imageName = std::string(name);
  c->image = desktop::ResourceImage(name);
  c->widget->update();
}

// Each kind keeps its text in a different place. A list box has no text of its own, so setting one
// does nothing.
void SetWidgetText(WindowRec* c, std::string_view value) {
  QString q = text::ToQ(value);
  QWidget* w = c->widget;
  switch (c->kind) {
    case Kind::Button:
    case Kind::DefaultButton:
    case Kind::CheckBox:
    case Kind::OptionBox:
      static_cast<QAbstractButton*>(w)->setText(q);
      break;
    case Kind::GroupFrame:
      static_cast<QGroupBox*>(w)->setTitle(q);
      break;
    case Kind::Label:
      static_cast<QLabel*>(w)->setText(q);
      break;
    case Kind::Edit:
      // Setting an edit's text tells its dialog, as a change typed by the user does.
      if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        // Both line endings become Qt's single newline: "a\r\nb" and "a\rb" each become "a\nb".
        // Reading back turns them into "\r\n".
        q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        q.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        e->setPlainText(q);
      } else {
        static_cast<QLineEdit*>(w)->setText(q);
      }
      break;
    case Kind::ComboBox: {
      // Only combos are set quietly; an edit's change is meant to reach its dialog.
      Quietly quiet(c);
      ComboOf(c)->setEditText(q);
      break;
    }
    case Kind::DropList: {
      Quietly quiet(c);
      QComboBox* b = ComboOf(c);
      // The match ignores case. Text that no line holds gives index -1, so the drop list then
      // shows no line.
      b->setCurrentIndex(b->findText(q, Qt::MatchFixedString));
      break;
    }
    case Kind::Icon:
      SetImageOf(c, value);
      break;
    case Kind::Graphic:
      w->setWindowTitle(q);
      break;
    case Kind::ListBox:
      break;
  }
}

void SetTextOf(WindowRec* c, std::string_view value) {
  // What the user's text lost stays noted: the program's text that replaces it holds its "?".
  const std::u16string lost = c->lost;
  SetWidgetText(c, value);
  // Setting an edit's text notifies its dialog, which may close it and destroy the record before
  // the saved note is put back.
  if (IsLive(c)) c->lost = lost;
}

std::string TextOf(WindowRec* c) {
  QWidget* w = c->widget;
  switch (c->kind) {
    case Kind::Button:
    case Kind::DefaultButton:
    case Kind::CheckBox:
    case Kind::OptionBox:
      return text::FromQ(static_cast<QAbstractButton*>(w)->text());
    case Kind::GroupFrame:
      return text::FromQ(static_cast<QGroupBox*>(w)->title());
    case Kind::Label:
      return text::FromQ(static_cast<QLabel*>(w)->text());
    case Kind::Edit:
      // What the user typed beyond 1252 is noted, so that the dialog can say what it lost.
      if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return text::FromQ(e->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")), c->lost);
      return text::FromQ(static_cast<QLineEdit*>(w)->text(), c->lost);
    case Kind::ComboBox:
      // An editable combo's field is typed by the user, so what its text lost is noted as for an
      // edit.
      return text::FromQ(ComboOf(c)->currentText(), c->lost);
    case Kind::DropList:
      // A drop list holds only lines the program added, so nothing typed can be lost.
      return text::FromQ(ComboOf(c)->currentText());
    case Kind::ListBox: {
      // A current item that is not selected reads as empty, the same rule ListSelection follows.
      QListWidgetItem* item = ListOf(c)->currentItem();
      return item && item->isSelected() ? text::FromQ(item->text()) : std::string();
    }
    case Kind::Icon:
      return c->imageName;
    case Kind::Graphic:
      return text::FromQ(w->windowTitle());
  }
  return {};
}

int LineCount(WindowRec* c) {
  if (QComboBox* b = ComboOf(c)) return b->count();
  if (QListWidget* l = ListOf(c)) return l->count();
  return 0;
}

QString LineText(WindowRec* c, int index) {
  if (QComboBox* b = ComboOf(c)) return b->itemText(index);
  if (QListWidget* l = ListOf(c)) return l->item(index) ? l->item(index)->text() : QString();
  return {};
}

void SelectLine(WindowRec* c, int index) {
  Quietly quiet(c);
  // Any index outside the lines clears the choice. With 3 lines, index 3 or -2 both become -1.
  if (index < 0 || index >= LineCount(c)) index = -1;
  if (QComboBox* b = ComboOf(c)) {
    b->setCurrentIndex(index);
  } else if (QListWidget* l = ListOf(c)) {
    if (index < 0) {
      l->clearSelection();
      l->setCurrentRow(-1);
    } else {
      // ClearAndSelect leaves only this row selected, which the single choice of ListSelection
      // relies on.
      l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
  }
}

// Text and background colours go through the widget's palette.
void SetRoleColour(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, gfx::Colour c) {
  // The widget's palette is copied, changed and set back whole, so roles not named here keep their
  // colours.
  QPalette pal = w->palette();
  for (QPalette::ColorRole role : roles) pal.setColor(role, gfx::ToQColor(c));
  w->setPalette(pal);
}

}  // namespace

// Unlike the quiet SelectLine, this does what a user's choice does: the selection change is
// notified, and for a combo the end of a choice too.
void ChooseLine(WindowRec* c, int index) {
  if (!IsLive(c) || (!IsCombo(c) && !IsList(c))) return;
  SelectLine(c, index);
  Notify(c, kSelChange);
  if (IsCombo(c)) Notify(c, kSelEndOk);
}

// The program draws each owner-drawn line on its own bitmap of the line's size, and that bitmap is
// then copied onto Qt's painter.
void PaintOwnerItem(WindowRec* c, QPainter& p, const QRect& rect, int index, bool selected, bool focused,
                    const QString& itemText) {
  // An empty rectangle has nothing to draw, and a control already destroyed has no parent to ask.
  if (rect.width() <= 0 || rect.height() <= 0 || !IsLive(c)) return;
  // The surface selected before painting is kept, so it can be selected again afterwards.
  gfx::Surface* before = gfx::Current();
  gfx::Surface* s = gfx::MakeBitmap(rect.width(), rect.height());
  DrawItemInfo info{c->id, index, selected, focused, s, rect.width(), rect.height(), text::FromQ(itemText)};
  // The info is passed by address as the message's second value; it lives on this stack frame, so
  // the receiver must use it during the call only.
  Deliver(c->parent, Msg::DrawItem, c->id, reinterpret_cast<intptr_t>(&info));
  p.drawImage(rect.topLeft(), gfx::ImageOf(*s));
  gfx::ReleaseBitmap(s);
  // Painting happens between the program's own drawing; its selected target stays selected.
  if (before && !gfx::Current()) gfx::Select(*before);
}

// A height the program set for lines replaces the style's height; zero or less keeps the style's.
QSize ItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize s = QStyledItemDelegate::sizeHint(option, index);
  WindowRec* r = RecOf(control_);
  if (r && r->itemHeight > 0) s.setHeight(r->itemHeight);
  return s;
}

// Lines of a control without the owner-draw style are painted by Qt as usual.
void ItemDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  WindowRec* r = RecOf(control_);
  if (!r || !(r->style & kOwnerDraw)) {
    QStyledItemDelegate::paint(p, option, index);
    return;
  }
  PaintOwnerItem(r, *p, option.rect, index.row(), option.state & QStyle::State_Selected,
                 option.state & QStyle::State_HasFocus, index.data(Qt::DisplayRole).toString());
}

void OwnerCombo::paintEvent(QPaintEvent* e) {
  WindowRec* r = RecOf(this);
  // An editable combo shows its text in a line edit, so only a non-editable owner-drawn combo gets
  // the program's painting.
  if (!r || !(r->style & kOwnerDraw) || isEditable()) {
    QComboBox::paintEvent(e);
    return;
  }
  QStylePainter p(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  // With text and icon cleared, the style draws only the frame and the arrow, leaving the field
  // for the program to fill.
  opt.currentText.clear();
  opt.currentIcon = QIcon();
  p.drawComplexControl(QStyle::CC_ComboBox, opt);
  QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  // With no line chosen the field stays as the style drew it, greyed when the combo is; the
  // program draws nothing there.
  int i = currentIndex();
  // The current line is drawn as selected while the combo has focus, and both flags follow the
  // combo's focus.
  if (i >= 0) PaintOwnerItem(r, p, field, i, hasFocus(), hasFocus(), itemText(i));
}

void OwnerCombo::hidePopup() {
  // Whether the popup was open is read before Qt hides it. A call while it is already closed
  // therefore sends no close-up.
  bool open = view() && view()->isVisible();
  QComboBox::hidePopup();
  if (WindowRec* r = RecOf(this); r && open) Notify(r, kComboCloseUp);
}

// Captions and texts.

void SetCaption(Window window, std::string_view value) {
  // A dialog's caption is its window title; a control's caption is its text, set like any other
  // text.
  if (!IsLive(window) || !window->widget) return;
  if (window->isDialog) window->widget->setWindowTitle(text::ToQ(value));
  else SetTextOf(window, value);
}

std::string Caption(Window window) {
  if (!IsLive(window) || !window->widget) return {};
  // A title is the program's own text, often a file's name: it reads back as it was set.
  return window->isDialog ? text::NameFromQ(window->widget->windowTitle()) : TextOf(window);
}

void SetText(Window dialog, int id, std::string_view value) {
  if (WindowRec* c = Usable(dialog, id)) SetTextOf(c, value);
}

std::string Text(Window dialog, int id) {
  WindowRec* c = Usable(dialog, id);
  return c ? TextOf(c) : std::string();
}

void SetTextLimit(Window dialog, int id, int maxChars) {
  WindowRec* c = Usable(dialog, id);
  if (!c) return;
  // A negative limit becomes 0. With 0, the field gets the fixed length shown below instead of a
  // limit of its own.
  c->textLimit = std::max(0, maxChars);
  QLineEdit* line = qobject_cast<QLineEdit*>(c->widget.data());
  if (!line)
    if (QComboBox* b = ComboOf(c)) line = b->lineEdit();
  if (line) line->setMaxLength(c->textLimit > 0 ? c->textLimit : 32767);
}

void SetReturnButton(Window dialog, int field, int button) {
  if (WindowRec* c = Usable(dialog, field)) c->returnButton = button;
}

void SetCheck(Window dialog, int id, bool on) {
  WindowRec* c = Usable(dialog, id);
  if (c && (c->kind == Kind::CheckBox || c->kind == Kind::OptionBox))
    static_cast<QAbstractButton*>(c->widget.data())->setChecked(on);
}

bool Checked(Window dialog, int id) {
  WindowRec* c = Usable(dialog, id);
  return c && (c->kind == Kind::CheckBox || c->kind == Kind::OptionBox) &&
         static_cast<QAbstractButton*>(c->widget.data())->isChecked();
}

void Enable(Window dialog, int id, bool on) {
  if (WindowRec* c = Usable(dialog, id)) c->widget->setEnabled(on);
}

bool Enabled(Window dialog, int id) {
  WindowRec* c = Usable(dialog, id);
  // WA_ForceDisabled is set only when the widget itself was disabled, so a control inside a
  // disabled dialog still reads as enabled.
  return c && !c->widget->testAttribute(Qt::WA_ForceDisabled);
}

void Show(Window dialog, int id, bool on) {
  if (WindowRec* c = Usable(dialog, id)) c->widget->setVisible(on);
}

bool Visible(Window dialog, int id) {
  WindowRec* c = Usable(dialog, id);
  // isHidden reports only an explicit hide, so a control of a dialog not yet shown still reads as
  // visible.
  return c && !c->widget->isHidden();
}

void SetControlFont(Window dialog, int id, std::string_view face, int points, bool bold, bool italic) {
  if (WindowRec* c = Usable(dialog, id)) c->widget->setFont(MakeQFont(std::string(face), points, bold, italic));
}

// Id 0 stands for the dialog's own client area.
void SetTextColour(Window dialog, int id, gfx::Colour colour) {
  QWidget* w = nullptr;
  if (id == 0) {
    if (WindowRec* d = DialogOf(dialog)) w = d->client;
  } else if (WindowRec* c = Usable(dialog, id)) {
    w = c->widget;
  }
  // A negative colour leaves the text colours as they were.
  if (w && colour >= 0) SetRoleColour(w, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, colour);
}

void SetBackColour(Window dialog, int id, gfx::Colour colour) {
  QWidget* w = nullptr;
  if (id == 0) {
    if (WindowRec* d = DialogOf(dialog)) w = d->client;
  } else if (WindowRec* c = Usable(dialog, id)) {
    w = c->widget;
  }
  if (!w) return;
  if (colour < 0) {
    // A negative colour stops the widget filling its background, so its parent's background shows
    // through.
    w->setAutoFillBackground(false);
    return;
  }
  // The dialog's own area gives its colour to the fields inside it only as their background
  // around them: a field keeps its own, greyed when it is disabled.
  if (id == 0) SetRoleColour(w, {QPalette::Window}, colour);
  else SetRoleColour(w, {QPalette::Window, QPalette::Base}, colour);
  w->setAutoFillBackground(true);
}

void MoveControl(Window dialog, int id, int x, int y, int w, int h) {
  WindowRec* c = Usable(dialog, id);
  if (!c) return;
  QRect r(x, y, w, h);
  // A combo keeps its own height whatever height is asked for: the style's, or its line height
  // plus 6 if that is taller. With a style height of 22 and lines of 20, it becomes 26.
  if (QComboBox* b = ComboOf(c)) {
    int natural = b->sizeHint().height();
    if (c->itemHeight > 0) natural = std::max(natural, c->itemHeight + 6);
    r.setHeight(natural);
  }
  c->widget->setGeometry(r);
  if (c->kind == Kind::Graphic && c->surface) {
    // The drawing stays where it was, anchored at the top-left corner.
    QSize inside = static_cast<QFrame*>(c->widget.data())->contentsRect().size();
    QImage& image = gfx::ImageOf(*c->surface);
    // The drawing is copied into a white image of the new inside size. Growing shows white at the
    // right and bottom, and shrinking crops it there. An empty inside keeps the old image.
    if (inside != image.size() && !inside.isEmpty()) {
      QImage grown(inside, QImage::Format_RGB32);
      grown.fill(Qt::white);
      QPainter p(&grown);
      p.drawImage(0, 0, image);
      p.end();
      image = grown;
    }
  }
}

// Lists and combos.

void ListClear(Window dialog, int id) {
  WindowRec* c = Usable(dialog, id);
  if (!c) return;
  Quietly quiet(c);
  if (QComboBox* b = ComboOf(c)) b->clear();
  else if (QListWidget* l = ListOf(c)) l->clear();
}

int ListAdd(Window dialog, int id, std::string_view line) {
  WindowRec* c = Usable(dialog, id);
  if (!c || (!IsCombo(c) && !IsList(c))) return -1;
  QString q = text::ToQ(line);
  int count = LineCount(c);
  int at = count;
  // A sorted control inserts after every line that compares equal or less without regard to case.
  // With "a", "B", "c", adding "b" goes to index 2, after "B", so equal lines stay in the order
  // they were added.
  if (c->style & kSorted) {
    at = 0;
    while (at < count && QString::compare(LineText(c, at), q, Qt::CaseInsensitive) <= 0) ++at;
  }
  Quietly quiet(c);
  if (QComboBox* b = ComboOf(c)) {
    // Adding a line selects nothing, even the first line of an empty combo.
    int selected = b->currentIndex();
    QString field = b->isEditable() ? b->currentText() : QString();
    b->insertItem(at, q);
    // Qt makes the first line added to an empty combo current. That is undone here, and an
    // editable combo gets back the text its field held.
    if (selected < 0 && b->currentIndex() >= 0) {
      b->setCurrentIndex(-1);
      if (b->isEditable()) b->setEditText(field);
    }
  } else {
    ListOf(c)->insertItem(at, q);
  }
  return at;
}

void ListDelete(Window dialog, int id, int index) {
  WindowRec* c = Usable(dialog, id);
  if (!c || index < 0 || index >= LineCount(c)) return;
  Quietly quiet(c);
  if (QComboBox* b = ComboOf(c)) b->removeItem(index);
  else delete ListOf(c)->takeItem(index);
}

int ListCount(Window dialog, int id) {
  WindowRec* c = Usable(dialog, id);
  return c ? LineCount(c) : 0;
}

void ListSelect(Window dialog, int id, int index) {
  if (WindowRec* c = Usable(dialog, id)) SelectLine(c, index);
}

int ListSelection(Window dialog, int id) {
  WindowRec* c = Usable(dialog, id);
  if (!c) return -1;
  if (QComboBox* b = ComboOf(c)) return b->currentIndex();
  if (QListWidget* l = ListOf(c)) {
    QListWidgetItem* item = l->currentItem();
    // The list's current row counts only while its item is selected; otherwise the answer is -1 as
    // for no choice.
    return item && item->isSelected() ? l->currentRow() : -1;
  }
  return -1;
}

std::string ListText(Window dialog, int id, int index) {
  WindowRec* c = Usable(dialog, id);
  return c ? text::FromQ(LineText(c, index)) : std::string();
}

int ListSelectByPrefix(Window dialog, int id, std::string_view prefix) {
  WindowRec* c = Usable(dialog, id);
  if (!c) return -1;
  QString q = text::ToQ(prefix);
  // The first line starting with the prefix, ignoring case, is chosen quietly. An empty prefix
  // matches the first line of any non-empty control.
  for (int i = 0, n = LineCount(c); i < n; ++i) {
    if (LineText(c, i).startsWith(q, Qt::CaseInsensitive)) {
      SelectLine(c, i);
      return i;
    }
  }
  return -1;
}

void SetItemHeight(Window dialog, int id, int height) {
  WindowRec* c = Usable(dialog, id);
  if (!c || height <= 0) return;
  c->itemHeight = height;
  if (QComboBox* b = ComboOf(c)) {
    b->view()->doItemsLayout();
    // Moving the combo to its own place makes MoveControl work out its height again from the new
    // line height.
    MoveControl(dialog, id, b->x(), b->y(), b->width(), b->height());
  } else if (QListWidget* l = ListOf(c)) {
    l->doItemsLayout();
  }
}

// Graphic controls and icons.

gfx::Surface& ControlSurface(Window dialog, int id) {
  WindowRec* c = Usable(dialog, id);
  if (c && c->surface) return *c->surface;
  // A control with no surface gives this one shared 1-by-1 bitmap, made on first use, so callers
  // always get a surface; what is drawn on it is never shown.
  static gfx::Surface* none = gfx::MakeBitmap(1, 1);
  return *none;
}

void Redraw(Window dialog, int id) {
  if (id == 0) {
    // Id 0 redraws the whole dialog rather than one control.
    if (WindowRec* d = DialogOf(dialog); d && d->widget) d->widget->update();
  } else if (WindowRec* c = Usable(dialog, id)) {
    c->widget->update();
  }
}

void SetImage(Window dialog, int id, std::string_view resourceName) {
  WindowRec* c = Usable(dialog, id);
  if (c && c->kind == Kind::Icon) SetImageOf(c, resourceName);
}

std::string ImageName(Window dialog, int id) {
  WindowRec* c = Usable(dialog, id);
  return c ? c->imageName : std::string();
}

gfx::Colour SystemColourOf(SystemColour c) {
  QPalette pal = QApplication::palette();
  switch (c) {
    case SystemColour::Highlight: return gfx::FromQColor(pal.color(QPalette::Highlight));
    case SystemColour::HighlightText: return gfx::FromQColor(pal.color(QPalette::HighlightedText));
    // The system's window colour is taken as the palette's Base, the colour behind fields and
    // lists, not as the Window role of the dialog's own area.
    case SystemColour::Window: return gfx::FromQColor(pal.color(QPalette::Base));
    case SystemColour::WindowText: return gfx::FromQColor(pal.color(QPalette::Text));
    case SystemColour::ButtonFace: return gfx::FromQColor(pal.color(QPalette::Button));
  }
  // A colour the switch does not name reads as white.
  return gfx::kWhite;
}

}  // namespace ui

// The test driver: queued actions for dialogs that open, queued answers for message boxes
// and common dialogs, and input given as a user gives it.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <cmath>

#include "platform/text/qt_text.h"
#include "platform/ui/ui_internal.h"

namespace ui {

// One state, made on first use, is shared by the whole driver and by the dialogs that check
// whether test mode is on.
TestState& Test() {
  static TestState state;
  return state;
}

// Actions are looked up by the caption of the dialog's template. Each opening takes the first
// action queued for that caption; with none queued, false lets the dialog run as usual.
bool RunQueuedAction(WindowRec* d) {
  auto it = Test().acts.find(d->templateCaption);
  if (it == Test().acts.end() || it->second.empty()) return false;
  // The action is taken out before it runs, so it may queue further actions for the same caption,
  // or open that dialog again, without running twice.
  std::function<void(Window)> act = std::move(it->second.front());
  it->second.pop_front();
  act(d);
  return true;
}

namespace testing {

namespace {

// Disabled or hidden controls are passed over, as they are for a user's clicks and keys.
WindowRec* Clickable(Window dialog, int id) {
  WindowRec* c = FindControl(dialog, id);
  if (!c || !c->widget || !c->widget->isEnabled() || c->widget->isHidden()) return nullptr;
  return c;
}

// The key Qt reports for a typed character.
int KeyOf(QChar ch) {
  switch (ch.unicode()) {
    case '\r':
    case '\n': return Qt::Key_Return;
    case '\t': return Qt::Key_Tab;
    case '\b': return Qt::Key_Backspace;
    case ' ': return Qt::Key_Space;
    // Qt reports a letter key by its upper-case code whatever is typed, so 'a' gives Qt::Key_A.
    default: return ch.toUpper().unicode();
  }
}

// The key is pressed and released at once through sendEvent, so its effect has happened by the
// time this returns.
void Press(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& typed) {
  QKeyEvent down(QEvent::KeyPress, key, mods, typed);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, key, mods, typed);
  QApplication::sendEvent(target, &up);
}

// The character a key gives when typed without shift.
QString TypedBy(intptr_t vk) {
  // A letter's key gives its lower-case letter: 'A' gives "a". Keys not listed here give no text,
  // only the key itself.
  if (vk >= 'A' && vk <= 'Z') return QString(QChar(static_cast<char16_t>(vk - 'A' + 'a')));
  if ((vk >= '0' && vk <= '9') || vk == kKeyReturn || vk == kKeyEscape || vk == kKeyBack || vk == kKeyTab ||
      vk == kKeySpace)
    return QString(QChar(static_cast<char16_t>(vk)));
  return {};
}

// Types a text into a field as a user does: what it held is selected and typed over.
void TypeQText(Window dialog, int id, QString q) {
  WindowRec* c = Clickable(dialog, id);
  if (!c) return;
  QWidget* target = c->widget;
  if (auto* line = qobject_cast<QLineEdit*>(target)) {
    // What the field held is selected first, so the first key typed replaces all of it.
    line->selectAll();
  } else if (auto* edit = qobject_cast<QPlainTextEdit*>(target)) {
    edit->selectAll();
  } else if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->lineEdit()) {
    combo->lineEdit()->selectAll();
  } else {
    return;
  }
  // Each line break becomes a single Return: "a\r\nb" types 'a', Return, 'b'.
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  if (q.isEmpty()) {
    // An empty text is typed as Delete, which erases the selected old text.
    Press(target, Qt::Key_Delete, Qt::NoModifier, QString());
    return;
  }
  for (qsizetype i = 0; i < q.size(); ++i) {
    const QChar ch = q[i];
    // Shift goes with upper-case letters only, as a user would hold it.
    Qt::KeyboardModifiers mods = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QString typed = ch == QLatin1Char('\n') ? QStringLiteral("\r") : QString(ch);
    // A character beyond the basic plane is one key of two halves.
    if (ch.isHighSurrogate() && i + 1 < q.size() && q[i + 1].isLowSurrogate()) {
      Press(target, Qt::Key_unknown, mods, q.mid(i++, 2));
    } else {
      Press(target, KeyOf(ch), mods, typed);
    }
    // A key such as Return may close the dialog, so typing stops once the control is gone.
    if (!IsLive(c) || !c->widget) return;
  }
}

// A name of the system's as a chooser hands it over: through Qt's string of it.
std::string ChosenName(std::string_view bytes) {
  // The bytes take the same route as a name picked in a real chooser, decoded by Qt and then read
  // back by NameFromQ, so a test sees what ChooseFile would return.
  return text::NameFromQ(QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))));
}

}  // namespace

void Begin() {
  // Every queue and record of an earlier run is cleared before test mode is turned on.
  Test() = TestState();
  Test().on = true;
}

void End() { Test() = TestState(); }

bool Active() { return Test().on; }

// Several actions for one caption are used one for each opening, in the order they were queued.
void OnDialog(std::string caption, std::function<void(Window)> act) {
  Test().acts[caption].push_back(std::move(act));
}

const std::vector<std::string>& DialogsOpened() { return Test().opened; }
const std::vector<std::string>& Unexpected() { return Test().unexpected; }

void AnswerMessageBox(Answer a) { Test().answers.push_back(a); }
const std::vector<Shown>& MessagesShown() { return Test().shown; }
void AnswerFile(std::string path) { Test().files.push_back(std::move(path)); }
void AnswerColour(gfx::Colour c) { Test().colours.push_back(c); }
void AnswerFolder(std::string path) { Test().folders.push_back(std::move(path)); }
void AnswerSystemFile(std::string_view bytes) { Test().files.push_back(ChosenName(bytes)); }
void AnswerSystemFolder(std::string_view bytes) { Test().folders.push_back(ChosenName(bytes)); }
void AnswerFont(bool ok, FontChoice choice) { Test().fonts.emplace_back(ok, std::move(choice)); }
const FileDialogSpec& LastFileDialog() { return Test().lastFile; }

bool WaitCursorShown() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor;
}

void Click(Window dialog, int id) {
  WindowRec* c = Clickable(dialog, id);
  if (!c) return;
  // The mouse goes down and up at the control's centre before the widget is clicked. Each step
  // checks that the control still lives, as one may close the dialog.
  QPoint mid = c->widget->rect().center();
  intptr_t at = MakePoint(mid.x(), mid.y());
  Deliver(c, Msg::LeftDown, kMouseLeft, at);
  if (!IsLive(c)) return;
  Deliver(c, Msg::LeftUp, 0, at);
  if (!IsLive(c) || !c->widget) return;
  switch (c->kind) {
    case Kind::Button:
    case Kind::DefaultButton:
    case Kind::CheckBox:
    case Kind::OptionBox:
      static_cast<QAbstractButton*>(c->widget.data())->click();
      break;
    default:
      break;
  }
}

void TypeText(Window dialog, int id, std::string_view value) { TypeQText(dialog, id, text::ToQ(value)); }

void TypeText(Window dialog, int id, std::u16string_view value) {
  TypeQText(dialog, id, QString(reinterpret_cast<const QChar*>(value.data()), static_cast<qsizetype>(value.size())));
}

void ChooseListItem(Window dialog, int id, int index) {
  if (WindowRec* c = Clickable(dialog, id)) ChooseLine(c, index);
}

void CloseBox(Window window) { RequestClose(DialogOf(window)); }

void Mouse(Window control, Msg msg, int x, int y, intptr_t keys) {
  Deliver(control, msg, keys, MakePoint(x, y));
}

void Wheel(Window control, int delta, int x, int y) { Deliver(control, Msg::Wheel, delta, MakePoint(x, y)); }

void Key(Window control, intptr_t virtualKey) {
  if (IsLive(control)) DeliverKey(control, virtualKey, TypedBy(virtualKey));
}

bool Grab(Window window, std::string_view pngPath) {
  if (!IsLive(window) || !window->widget) return false;
  return window->widget->grab().save(text::PathToQ(pngPath), "PNG");
}

std::string ShownCaption(Window window) {
  if (!IsLive(window) || !window->widget) return {};
  // The title is returned as UTF-8 just as Qt holds it, not read back through NameFromQ as Caption
  // does.
  return window->widget->windowTitle().toStdString();
}

FontChoice ControlFont(Window dialog, int id) {
  FontChoice choice;
  WindowRec* c = FindControl(dialog, id);
  if (!c || !c->widget) return choice;
  const QFont f = c->widget->font();
  choice.face = text::FromQ(f.family());
  // Points come from the pixel size at 96 pixels to the inch: 16 pixels give 12 points.
  choice.points = static_cast<int>(std::lround(f.pixelSize() * 72.0 / 96.0));
  // Only bold and italic are reported; underline and strike-out are left out.
  choice.styleFlags = (f.bold() ? gfx::kBold : 0) | (f.italic() ? gfx::kItalic : 0);
  return choice;
}

}  // namespace testing
}  // namespace ui

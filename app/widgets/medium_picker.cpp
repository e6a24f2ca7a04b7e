#include "app/widgets/medium_picker.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "app/session/fonts.h"
#include "app/widgets/prompter.h"
#include "app/widgets/typed_text_filter.h"

namespace valdoria::app {

namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

MediumPicker::MediumPicker(bool liquefiedOnly, QWidget* parent)
    : MediumPicker(
          [liquefiedOnly](std::string_view text) { return SearchSubstances(text, liquefiedOnly); },
          parent) {}

MediumPicker::MediumPicker(MediaSearch search, QWidget* parent)
    : QDialog(parent), search_(std::move(search)) {
  setWindowTitle(QStringLiteral("选择介质"));
  setFont(ControlFont());
  auto* layout = new QVBoxLayout(this);
  auto* caption = new QLabel(QStringLiteral("输入中文名、化学式或英文名查找："), this);
  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("filter"));
  filter_->setToolTip(QStringLiteral("例如：丙烷、C3H8、propane；留空列出全部介质"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("media"));
  list_->setToolTip(QStringLiteral("双击或选中后按“确定”，所选介质的物性填入窗口，填入后仍可修改"));
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  layout->addWidget(caption);
  layout->addWidget(filter_);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  FilterTypedText(*this);
  resize(fontMetrics().horizontalAdvance(QStringLiteral("一")) * 22, fontMetrics().height() * 18);

  connect(filter_, &QLineEdit::textChanged, this, &MediumPicker::SetFilter);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(list_, &QListWidget::currentRowChanged, this,
          [this](int row) { ok_->setEnabled(row >= 0); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Refill();
  filter_->setFocus();
}

void MediumPicker::SetFilter(const QString& text) {
  if (filter_->text() != text) {
    filter_->setText(text);  // comes back here through textChanged
    return;
  }
  Refill();
}

void MediumPicker::Refill() {
  shown_ = search_(filter_->text().toStdString());
  list_->clear();
  for (const Substance* s : shown_) list_->addItem(FromUtf8(PickerText(*s)));
  list_->setCurrentRow(shown_.empty() ? -1 : 0);
  ok_->setEnabled(!shown_.empty());
}

const Substance* MediumPicker::Current() const {
  const int row = list_->currentRow();
  if (row < 0 || row >= static_cast<int>(shown_.size())) return nullptr;
  return shown_[static_cast<std::size_t>(row)];
}

void MediumPicker::SetCurrent(int row) {
  list_->setCurrentRow(row);
}

MediumPickerButton::MediumPickerButton(QPushButton& button,
                                       std::vector<std::pair<std::string, QLineEdit*>> boxes,
                                       std::vector<QLineEdit*> state, MediaSearch media,
                                       Prompter& prompter, Apply apply, Fill fill)
    : QObject(&button),
      button_(button),
      boxes_(std::move(boxes)),
      media_(std::move(media)),
      prompter_(prompter),
      apply_(std::move(apply)),
      fill_(std::move(fill)) {
  connect(&button_, &QPushButton::clicked, this, &MediumPickerButton::onButtonClicked);
  // The button keeps out of the window's tab order; the keyboard reaches it by Ctrl+L while it
  // is shown.
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), button_.window());
  connect(shortcut, &QShortcut::activated, this, [this] {
    if (button_.isVisible()) button_.click();
  });
  for (const auto& [name, box] : boxes_) {
    connect(box, &QLineEdit::textEdited, this, [this, name = name] { onBoxEdited(name); });
  }
  for (QLineEdit* box : state) {
    connect(box, &QLineEdit::textEdited, this, &MediumPickerButton::onStateEdited);
  }
}

const Substance* MediumPickerButton::Picked() const {
  if (const Substance* s = PickedSubstance(pick_)) return s;
  // A medium the window lists besides the library's (the liquid window's 水), by its key.
  if (!pick_.picked()) return nullptr;
  for (const Substance* s : media_(pick_.key)) {
    if (s->key == pick_.key) return s;
  }
  return nullptr;
}

void MediumPickerButton::ShowName() {
  if (name_ == nullptr) return;
  const Substance* s = Picked();
  const QString name =
      s != nullptr ? QString::fromUtf8(s->nameZh.data(), static_cast<qsizetype>(s->nameZh.size()))
                   : QString();
  name_->setToolTip(name.isEmpty() ? QString() : QStringLiteral("介质库中选定的介质：") + name);
  name_->setText(name_->fontMetrics().elidedText(name, Qt::ElideRight, name_->width()));
}

void MediumPickerButton::onStateEdited() {
  const Substance* substance = Picked();
  if (substance == nullptr) return;
  // Quietly: a state half typed ("1." on the way to "1.6") fills nothing and says nothing.
  const SubstanceFill fill = fill_(*substance);
  for (const NamedText& filled : fill.boxes) {
    const auto& typed = pick_.typedOver;
    if (std::find(typed.begin(), typed.end(), filled.name) != typed.end()) continue;
    for (const auto& [name, box] : boxes_) {
      if (name != filled.name) continue;
      box->setText(FromUtf8(filled.text));
      if (std::find(pick_.filled.begin(), pick_.filled.end(), name) == pick_.filled.end()) {
        pick_.filled.push_back(name);
      }
    }
  }
}

void MediumPickerButton::onButtonClicked() {
  MediumPicker picker(media_, button_.window());
  if (picker.exec() != QDialog::Accepted) return;
  if (const Substance* s = picker.Current()) Pick(*s);
}

void MediumPickerButton::Pick(const Substance& substance) {
  const AppliedToWindow done = apply_(substance);
  if (!done.pick.key.empty()) {
    for (const NamedText& filled : done.boxes) {
      for (const auto& [name, box] : boxes_) {
        if (name == filled.name) box->setText(FromUtf8(filled.text));
      }
    }
    pick_ = done.pick;
    ShowName();
  }
  if (!done.message.empty()) {
    prompter_.ShowMessage(button_.window(), button_.window()->windowTitle(),
                          FromUtf8(done.message));
  }
}

void MediumPickerButton::onBoxEdited(const std::string& name) {
  if (std::find(pick_.filled.begin(), pick_.filled.end(), name) == pick_.filled.end()) return;
  if (std::find(pick_.typedOver.begin(), pick_.typedOver.end(), name) != pick_.typedOver.end()) {
    return;
  }
  pick_.typedOver.push_back(name);
}

}  // namespace valdoria::app

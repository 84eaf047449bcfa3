/*
 * Edits a private copy of the key map, which the caller reads back through keys() once the dialog
 * is accepted. Clicking a row's button stores the row in capturing_, and the next usable key press
 * goes to that row and ends the wait. Each change of the map or of the waiting row is followed by
 * showKeys(), which rewrites the button texts from those two.
 */
#include "app/console_keys_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cartfolio::app {

CConsoleKeysDialog::CConsoleKeysDialog(const ConsoleKeyMap& keys, QWidget* parent) : QDialog(parent), keys_(keys) {
  setWindowTitle(tr("试玩的按键"));
  auto* grid = new QGridLayout;
  for (size_t i = 0; i < ConsoleButtons().size(); ++i) {
    const int row = static_cast<int>(i);
    grid->addWidget(new QLabel(QString::fromUtf8(ConsoleButtons()[i].name), this), row, 0);
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("keyButton%1").arg(row));
    // The buttons must not take the keys they are waiting for.
    button->setFocusPolicy(Qt::NoFocus);
    // `row` is captured by value, so each button keeps its own. Clicking another button while one
    // waits just moves the wait to that row.
    connect(button, &QPushButton::clicked, this, [this, row] {
      capturing_ = row;
      showKeys();
    });
    grid->addWidget(button, row, 1);
    keyButtons_.push_back(button);
  }
  // The window's own words on the buttons, as its other dialogs have them.
  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
  auto* cancel = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
  auto* defaults = buttons->addButton(tr("默认按键"), QDialogButtonBox::ResetRole);
  ok->setObjectName(QStringLiteral("keysOk"));
  cancel->setObjectName(QStringLiteral("keysCancel"));
  defaults->setObjectName(QStringLiteral("keysDefaults"));
  ok->setDefault(true);
  // Without focus on any button, Return, Space and the arrows reach keyPressEvent() and can be
  // assigned.
  for (QAbstractButton* b : buttons->buttons()) b->setFocusPolicy(Qt::NoFocus);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A ResetRole button triggers neither accepted nor rejected, so it needs its own connection. The
  // defaults replace only the copy; Cancel still drops them.
  connect(defaults, &QPushButton::clicked, this, [this] {
    keys_ = ConsoleKeyMap();
    capturing_ = -1;
    showKeys();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("单击一个按键, 然后按下新的键。"), this));
  layout->addLayout(grid);
  layout->addWidget(buttons);
  showKeys();
}

void CConsoleKeysDialog::keyPressEvent(QKeyEvent* event) {
  // With no row waiting, QDialog keeps its usual keys: Escape rejects and Return presses the
  // default button. A key Qt cannot name is passed on as well, and the row goes on waiting.
  if (capturing_ < 0 || event->key() == 0 || event->key() == Qt::Key_unknown) {
    QDialog::keyPressEvent(event);
    return;
  }
  // Escape gives up the change rather than taking Escape as the key.
  if (event->key() != Qt::Key_Escape) keys_.setKey(static_cast<size_t>(capturing_), event->key());
  capturing_ = -1;
  showKeys();
}

void CConsoleKeysDialog::showKeys() {
  for (size_t i = 0; i < keyButtons_.size(); ++i) {
    // At -1 capturing_ equals no index, so every button shows its key.
    keyButtons_[i]->setText(static_cast<int>(i) == capturing_
                                ? tr("请按键...")
                                : QKeySequence(keys_.key(i)).toString(QKeySequence::NativeText));
  }
}

}  // namespace cartfolio::app

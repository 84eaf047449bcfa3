// The window's menu bar (File, Edit, Help) with the desktop's standard
// shortcuts, the list files opened last, and the window's context menu.
#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/about_dialog.h"
#include "app/main_dlg.h"
#include "app/picture_list_view.h"
#include "app/window_settings.h"

namespace cartfolio::app {

namespace {

// The menu owns the new action, so nobody deletes it. The first of `keys` is the primary shortcut,
// the one the menu shows beside the text; the others trigger the action just the same, and an
// empty list leaves it without a key.
QAction* Item(QMenu* menu, const QString& text, const char* name, const QList<QKeySequence>& keys = {}) {
  auto* action = menu->addAction(text);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcuts(keys);
  return action;
}

// The desktop's keys for a standard command, and `extra` when it has not
// got them already.
QList<QKeySequence> Keys(QKeySequence::StandardKey key, const QList<QKeySequence>& extra = {}) {
  // Qt's own bindings come first, so the desktop's usual key stays the primary one. Where Quit is
  // bound to Ctrl+Q already, the extra Ctrl+Q is dropped; where the desktop binds nothing, it
  // becomes the only key. The check matters because the same key registered twice on one action is
  // ambiguous to Qt and does not trigger it.
  QList<QKeySequence> keys = QKeySequence::keyBindings(key);
  for (const QKeySequence& more : extra) {
    if (!keys.contains(more)) keys.append(more);
  }
  return keys;
}

}  // namespace

void CMainDlg::createMenus() {
  QMenu* file = menuBar()->addMenu(tr("文件(&F)"));
  file->setObjectName(QStringLiteral("menuFile"));
  addAction_ = Item(file, tr("添加图片(&A)..."), "actionAddPictures", {QKeySequence(Qt::CTRL | Qt::Key_I)});
  connect(addAction_, &QAction::triggered, this, &CMainDlg::AddPictures);
  openListAction_ = Item(file, tr("打开图片列表(&O)..."), "actionOpenList", Keys(QKeySequence::Open));
  connect(openListAction_, &QAction::triggered, this, &CMainDlg::LoadPictureList);
  recentMenu_ = file->addMenu(tr("最近的图片列表(&R)"));
  recentMenu_->setObjectName(QStringLiteral("menuRecentLists"));
  connect(recentMenu_, &QMenu::aboutToShow, this, &CMainDlg::rebuildRecentMenu);
  rebuildRecentMenu();
  saveListAction_ = Item(file, tr("保存图片列表(&S)"), "actionSaveList", Keys(QKeySequence::Save));
  connect(saveListAction_, &QAction::triggered, this, &CMainDlg::SavePictureList);
  saveListAsAction_ = Item(file, tr("图片列表另存为(&V)..."), "actionSaveListAs",
                           Keys(QKeySequence::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}));
  connect(saveListAsAction_, &QAction::triggered, this, &CMainDlg::savePictureListAs);
  file->addSeparator();
  buildAction_ = Item(file, tr("创建 GBA ROM(&B)..."), "actionBuildRom", {QKeySequence(Qt::CTRL | Qt::Key_B)});
  connect(buildAction_, &QAction::triggered, this, &CMainDlg::BuildRom);
  playAction_ = Item(file, tr("试玩 ROM (&P)..."), "actionPlay", {QKeySequence(Qt::Key_F5)});
  connect(playAction_, &QAction::triggered, this, &CMainDlg::playRom);
  file->addSeparator();
  quitAction_ =
      Item(file, tr("退出(&Q)"), "actionQuit", Keys(QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}));
  quitAction_->setMenuRole(QAction::QuitRole);
  connect(quitAction_, &QAction::triggered, this, &CMainDlg::close);

  QMenu* edit = menuBar()->addMenu(tr("编辑(&E)"));
  edit->setObjectName(QStringLiteral("menuEdit"));
  undoAction_ = Item(edit, tr("撤销(&U)"), "actionUndo", Keys(QKeySequence::Undo));
  connect(undoAction_, &QAction::triggered, this, &CMainDlg::undo);
  redoAction_ = Item(edit, tr("重做(&R)"), "actionRedo",
                     Keys(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                               QKeySequence(Qt::CTRL | Qt::Key_Y)}));
  connect(redoAction_, &QAction::triggered, this, &CMainDlg::redo);
  edit->addSeparator();
  // Delete acts on the list only: in a number field the key deletes a digit.
  deleteAction_ = Item(edit, tr("删除图片(&D)"), "actionDelete", Keys(QKeySequence::Delete));
  deleteAction_->setShortcutContext(Qt::WidgetShortcut);
  list_->addAction(deleteAction_);
  connect(deleteAction_, &QAction::triggered, this, &CMainDlg::DeletePicture);
  clearAction_ = Item(edit, tr("清空列表(&C)"), "actionClearList");
  connect(clearAction_, &QAction::triggered, this, &CMainDlg::ClearList);
  moveUpAction_ = Item(edit, tr("上移(&P)"), "actionMoveUp", {QKeySequence(Qt::CTRL | Qt::Key_Up)});
  connect(moveUpAction_, &QAction::triggered, this, &CMainDlg::MoveUp);
  moveDownAction_ = Item(edit, tr("下移(&N)"), "actionMoveDown", {QKeySequence(Qt::CTRL | Qt::Key_Down)});
  connect(moveDownAction_, &QAction::triggered, this, &CMainDlg::MoveDown);
  sortByNameAction_ = Item(edit, tr("按名称排序(&M)"), "actionSortByName");
  connect(sortByNameAction_, &QAction::triggered, this, &CMainDlg::sortByName);
  sortByDateAction_ = Item(edit, tr("按拍摄日期排序(&T)"), "actionSortByDate");
  connect(sortByDateAction_, &QAction::triggered, this, &CMainDlg::sortByDateTaken);
  edit->addSeparator();
  defaultsAction_ = Item(edit, tr("默认 Jpeg 设置(&J)..."), "actionDefaults");
  connect(defaultsAction_, &QAction::triggered, this, &CMainDlg::EditDefaultSettings);
  romSetupAction_ = Item(edit, tr("Rom 设置(&O)..."), "actionRomSetup");
  connect(romSetupAction_, &QAction::triggered, this, &CMainDlg::EditRomOptions);

  QMenu* help = menuBar()->addMenu(tr("帮助(&H)"));
  help->setObjectName(QStringLiteral("menuHelp"));
  aboutAction_ = Item(help, tr("关于 Cartfolio (&A)..."), "actionAbout", {QKeySequence(Qt::Key_F1)});
  aboutAction_->setMenuRole(QAction::AboutRole);
  connect(aboutAction_, &QAction::triggered, this, [this] {
    CAboutDialog dialog(this);
    dialog.exec();
  });

  // Escape stops the long command that runs (and only then does anything).
  stopAction_ = new QAction(tr("停止"), this);
  stopAction_->setObjectName(QStringLiteral("actionStop"));
  stopAction_->setShortcut(QKeySequence(Qt::Key_Escape));
  stopAction_->setShortcutContext(Qt::WindowShortcut);
  connect(stopAction_, &QAction::triggered, this, &CMainDlg::stopLongCommand);
  centralWidget()->addAction(stopAction_);  // not in the window's context menu

  // The window's context menu: playing a ROM and the About box.
  QAction* separator = new QAction(this);
  separator->setSeparator(true);
  addActions({playAction_, separator, aboutAction_});
  setContextMenuPolicy(Qt::ActionsContextMenu);
  updateCommands();
}

void CMainDlg::rebuildRecentMenu() {
  recentMenu_->clear();
  const QStringList lists = RecentLists();
  for (int i = 0; i < lists.size(); ++i) {
    const QString path = lists[i];
    // "&1 album.sld", the folder beside it for lists of the same name.
    QAction* item = recentMenu_->addAction(
        QStringLiteral("&%1 %2  (%3)").arg(i + 1).arg(QFileInfo(path).fileName(), QFileInfo(path).absolutePath()));
    item->setData(path);
    connect(item, &QAction::triggered, this, [this, path] { openPictureList(path); });
  }
  if (lists.isEmpty()) recentMenu_->addAction(tr("(无)"))->setEnabled(false);
}

}  // namespace cartfolio::app

#include "ide/ui/CommandIcons.h"

#include <QStyle>

#include "ide/ui/EditIcons.h"
#include "qtsupport/LazyIcon.h"

namespace vqz::ide {
namespace {

QIcon Edit(EditIcon icon) {
    return LazyIcon([icon] { return EditCommandIcon(icon); });
}

QIcon Drawn(EditIcon icon) {
    return LazyIcon([icon] { return DrawnEditIcon(icon); });
}

}  // namespace

QIcon CommandImage(CommandIcon icon, QStyle* style) {
    // The edit commands take the desktop's icons where its theme has them. The style's plain and
    // linked file pictures are pale grey, like a disabled command: the new script and the added
    // file are always drawn.
    switch (icon) {
    case CommandIcon::None: return {};
    case CommandIcon::NewProject: return LazyStandardIcon(style, QStyle::SP_FileDialogNewFolder);
    case CommandIcon::NewModel: return LazyStandardIcon(style, QStyle::SP_FileDialogDetailedView);
    case CommandIcon::NewScript: return Drawn(EditIcon::NewScript);
    case CommandIcon::OpenProject: return LazyStandardIcon(style, QStyle::SP_DialogOpenButton);
    case CommandIcon::Save: return LazyStandardIcon(style, QStyle::SP_DialogSaveButton);
    case CommandIcon::SaveAll: return LazyStandardIcon(style, QStyle::SP_DriveFDIcon);
    case CommandIcon::AddFile: return Drawn(EditIcon::AddFile);
    case CommandIcon::Generate: return LazyStandardIcon(style, QStyle::SP_BrowserReload);
    case CommandIcon::Compile: return LazyStandardIcon(style, QStyle::SP_MediaPlay);
    case CommandIcon::Undo: return LazyStandardIcon(style, QStyle::SP_ArrowBack);
    case CommandIcon::Redo: return LazyStandardIcon(style, QStyle::SP_ArrowForward);
    case CommandIcon::Cut: return Edit(EditIcon::Cut);
    case CommandIcon::Copy: return Edit(EditIcon::Copy);
    case CommandIcon::Paste: return Edit(EditIcon::Paste);
    case CommandIcon::SelectAll: return Edit(EditIcon::SelectAll);
    case CommandIcon::About: return LazyStandardIcon(style, QStyle::SP_MessageBoxInformation);
    case CommandIcon::Exit: return LazyStandardIcon(style, QStyle::SP_DialogCloseButton);
    }
    return {};
}

}  // namespace vqz::ide

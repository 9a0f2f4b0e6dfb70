/*
 * Serves a view one Windows program at a time: five roles return a field of the record, while the
 * containing folder and art key are derived from its path at each request.
 */
#include "app/library/WindowsProgramsModel.h"

#include "app/artwork/ArtKeys.h"
#include "app/library/LibraryRules.h"

namespace tolvane::app {

QVariant WindowsProgramsModel::roleData(const WindowsProgram& program, int role) const {
    switch (role) {
    case Qt::DisplayRole:
    case NameRole: return program.name;
    case IDRole: return program.id;
    case FolderRole: return program.folder;
    case PathRole: return program.path;
    case EngineLabelRole: return program.engineLabel;
    case ContainingFolderRole: return library::containingFolder(program.path);
    case ArtKeyRole: return artwork::localArtKey(program.path);
    default: return {};
    }
}

// The names delegates use; a role that roleData() answers stays unreachable from QML until it is
// named here.
QHash<int, QByteArray> WindowsProgramsModel::roleNames() const {
    return {
        {IDRole, "id"},
        {NameRole, "name"},
        {FolderRole, "folder"},
        {PathRole, "path"},
        {EngineLabelRole, "engineLabel"},
        {ContainingFolderRole, "containingFolder"},
        {ArtKeyRole, "artKey"},
    };
}

}  // namespace tolvane::app

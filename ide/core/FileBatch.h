#pragma once
// Files written together, all or none: each is first written in full to a temporary beside it;
// only when every one is written do they take their names, a file already there stepping aside
// until all have, and coming back, with every name as it was, when anything fails.
#include <QString>
#include <functional>
#include <vector>

namespace vqz::ide {

// A name no file holds yet in the folder of target, for a replaced file to wait under: short,
// so that it fits wherever the target's own name fits.
QString ParkingPlace(const QString& target);

class FileBatch {
public:
    // Writes a file's whole content at the path it is given; throws when it cannot.
    using Writer = std::function<void(const QString& path)>;

    // The file at target, written by write; a file there is replaced.
    void Add(const QString& target, Writer write);
    // Writes every file. Throws the first failure; then no target has changed and no temporary
    // is left.
    void Commit();

private:
    struct Item {
        QString target;
        Writer write;
        QString temporary;
        QString parked;
        bool placed = false;
    };
    void Undo();

    std::vector<Item> items_;
};

}  // namespace vqz::ide

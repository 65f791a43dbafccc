#pragma once
// The open documents ("Pages"), in tab order: a document's position is its Number. The list
// owns the documents and the project tab that they share.
#include <QString>
#include <memory>
#include <vector>

#include "ide/core/CPage.h"
#include "ide/core/CProjectPage.h"

namespace vqz::ide {

struct CIdeState;


class CPageList {
public:
    explicit CPageList(CIdeState& ide) : ide_(ide) {}
    ~CPageList();
    CPageList(const CPageList&) = delete;
    CPageList& operator=(const CPageList&) = delete;

    // Creates a document at the end of the list.
    CPage& Add(const QString& path, uint8_t kind);
    // Frees the project tab, then every document.
    void Clear();
    // Deletes one document; the documents after it move up and take their new numbers.
    void Remove(int index);

    int Count() const { return static_cast<int>(pages_.size()); }
    bool Empty() const { return pages_.empty(); }
    CPage& operator[](int index) const { return *pages_.at(static_cast<size_t>(index)); }

    // The project tab, none before the first document made it.
    CSubPage* ProjectTab() const;
    CProjectPage* ProjectPage() const { return project_.get(); }
    // Made by the first document that finds none, as that document's first inner tab.
    CSubPage* ProjectTabFor(CPage& page);

    CIdeState& Ide() const { return ide_; }

private:
    CIdeState& ide_;
    std::unique_ptr<CProjectPage> project_;
    std::vector<std::unique_ptr<CPage>> pages_;
};

}  // namespace vqz::ide

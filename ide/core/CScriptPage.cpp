/*
 * Implements the script tab over a QTextDocument it owns. Loading decodes a file into the document
 * and clears the marks; saving encodes the lines and writes them atomically. The edit commands act
 * on the attached editor's caret when AttachCaret has set one, and otherwise on the tab's own
 * cursor. The document's modificationChanged signal drives the tab's mark, except while quiet_ is
 * set. ModifiedSet pushes the tab's mark back into the document with its signals blocked.
 */
#include "ide/core/CScriptPage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <stdexcept>

#include "ide/core/CIdeHost.h"
#include "ide/core/CIdeState.h"
#include "ide/core/CPage.h"
#include "ide/core/CScriptHighlighter.h"
#include "ide/core/DocumentName.h"
#include "ide/core/FileErrors.h"
#include "ide/core/ScriptText.h"
#include "platform/AtomicFile.h"
#include "qtsupport/QtCp1251.h"
#include "qtsupport/QtLanguage.h"
#include "qtsupport/SystemReason.h"

namespace vqz::ide {
namespace {

// Turns CR LF, a lone CR, and the Unicode paragraph and line separators into LF. CR LF goes first,
// so it yields one LF and not two. QTextCursor::selectedText separates blocks with the paragraph
// separator, which is why copying passes through here.
QString PlainLineEnds(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

}  // namespace

CScriptPage::CScriptPage(CPage& owner)
    : CSubPage(owner, skScript, "TSS"), document_(std::make_unique<QTextDocument>()) {
    ownCaret_ = QTextCursor(document_.get());
    document_->documentLayout();  // the text is laid out (and highlighted) before an editor shows it
    if (CHighlightScheme* scheme = owner.Ide().SynLighter)
        highlighter_ = new CScriptHighlighter(document_.get(), *scheme);
    // The text's own modified flag follows its undo history: an edit sets it, undoing back to
    // the saved text clears it.
    QObject::connect(document_.get(), &QTextDocument::modificationChanged, document_.get(),
                     [this](bool changed) {
                         if (!quiet_) SetModified(changed);
                     });
    QObject::connect(document_.get(), &QTextDocument::undoAvailable, document_.get(), [this] { CommandStateChanged(); });
    QObject::connect(document_.get(), &QTextDocument::redoAvailable, document_.get(), [this] { CommandStateChanged(); });
    SetModified(false);
}

CScriptPage::~CScriptPage() {
    // Cuts the lambdas that capture this off from the document, which lives on until the members
    // are destroyed after this body.
    QObject::disconnect(document_.get(), nullptr, nullptr, nullptr);
}

QString CScriptPage::EditorName() const {
    return QStringLiteral("OTH%1_%2").arg(Owner()->Number()).arg(TabIndex());
}

void CScriptPage::ModifiedSet(bool flag) {
    if (!document_) return;
    // Blocking signals keeps modificationChanged from calling SetModified back while the flag is
    // being forced.
    const QSignalBlocker block(document_.get());
    // Clearing makes the text as it stands the one that undo returns to unmarked.
    if (!flag) document_->setModified(true);
    document_->setModified(flag);
}

void CScriptPage::WriteFile(const QString& path) {
    // Encoding comes first: a text that cannot be written leaves the file and the marks alone.
    const QStringList lines = Lines();
    std::string bytes = EncodeScript(lines, file_);
    int code = 0;
    if (!SaveFileAtomic(path.toStdString(), bytes, nullptr, &code))
        ThrowFileError("mesCantWriteFile", "Не удалось записать файл", path, SystemReason(code).toStdString());
    // The text as written and its bytes: an unchanged text is written as these bytes again.
    file_.text = lines.join(QLatin1Char('\n'));
    file_.bytes = std::move(bytes);
}

void CScriptPage::LoadFromDocumentDir(const QString& name) {
    const QString fileName = SplitDocumentPath(name).name;
    // A refused name throws before anything is read, so the tab's text and file name stay as they
    // were.
    CheckDocumentName(fileName);
    LoadBytes(Owner()->Dir() + fileName);
    SetFileName(fileName);
}

void CScriptPage::LoadFile(const QString& path) {
    const QString fileName = SplitDocumentPath(path).name;
    CheckDocumentName(fileName);
    LoadBytes(path);
    SetFileName(fileName);
}

void CScriptPage::LoadBytes(const QString& path) {
    // Reading and decoding both come before setPlainText, so a failure throws with the old text
    // and file_ untouched.
    ScriptFileText file = DecodeScript(ReadFileOrThrow(path));
    document_->setPlainText(file.text);  // also empties the undo history
    file_ = std::move(file);
    ownCaret_ = QTextCursor(document_.get());
    SetModified(false);
}

void CScriptPage::Activate() {
    if (CIdeHost* host = Owner()->Host()) {
        host->SetWorkCursor(crEdit);
        host->SetContextMenu(pmScript);
    }
    ShowCaret();  // panel 0 shows this editor's caret, not the last one shown
}

void CScriptPage::Deactivate() {
    if (CIdeHost* host = Owner()->Host()) {
        host->HideErrorList();
        host->SetContextMenu(pmNone);
    }
}

void CScriptPage::Undo() { document_->undo(); }
void CScriptPage::Redo() { document_->redo(); }
void CScriptPage::ClearUndo() {
    document_->clearUndoRedoStacks();
    // Clearing the stacks drops the document's clean point. For an unmarked tab, ModifiedSet
    // records it again at the current text.
    if (!IsModified()) ModifiedSet(false);  // the unmarked text is now the start of the history
}
bool CScriptPage::CanUndo() const { return document_->isUndoAvailable(); }
bool CScriptPage::CanRedo() const { return document_->isRedoAvailable(); }

bool CScriptPage::CanCopy() const { return TextCursor().hasSelection(); }

bool CScriptPage::CanPaste() const {
    return !QGuiApplication::clipboard()->text().isEmpty();
}

void CScriptPage::Copy() {
    const QTextCursor cursor = TextCursor();
    if (cursor.hasSelection()) QGuiApplication::clipboard()->setText(PlainLineEnds(cursor.selectedText()));
}

void CScriptPage::Cut() {
    QTextCursor cursor = TextCursor();
    if (!cursor.hasSelection()) return;
    Copy();
    cursor.removeSelectedText();
    SetTextCursor(cursor);
}

void CScriptPage::Paste() {
    InsertPasted(QGuiApplication::clipboard()->text(), false);
}

void CScriptPage::InsertPasted(const QString& pasted, bool otherData) {
    const QString text = PlainLineEnds(pasted);
    if (text.isEmpty()) {
        // Nothing on the clipboard pastes nothing; data that is no text is refused, saying so.
        if (otherData) ShowRefusalBox(Tr("mesNoTextToPaste", "Вставить можно только текст"));
        return;
    }
    if (!CheckInsertable(text)) return;
    QTextCursor cursor = TextCursor();
    cursor.insertText(text);
    SetTextCursor(cursor);
}

void CScriptPage::SelectAll() {
    QTextCursor cursor = TextCursor();
    cursor.select(QTextCursor::Document);
    SetTextCursor(cursor);
}

bool CScriptPage::CheckInsertable(const QString& text) const {
    const auto bad = FirstUnencodable(text);
    if (!bad) return true;
    ShowRefusalBox(UnencodableCharMessage(*bad));
    return false;
}

void CScriptPage::ShowRefusalBox(const QString& message) const {
    if (CIdeHost* host = Owner()->Host()) host->ShowRefusal(message);
}

void CScriptPage::ShowCaret() {
    const QTextCursor cursor = TextCursor();
    if (CIdeHost* host = Owner()->Host())
        host->ShowStatus(0, QStringLiteral("%1: %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));
}

QStringList CScriptPage::Lines() const {
    QStringList lines;
    // An empty document still has one empty block. This early return gives zero lines instead of
    // one empty line.
    if (document_->isEmpty()) return lines;
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next())
        lines += block.text().split(QChar::LineSeparator);
    return lines;
}

void CScriptPage::SetText(const QString& text) {
    QTextCursor cursor(document_.get());
    cursor.select(QTextCursor::Document);
    // Line ends become LF first, so the new text is laid out as one block per line.
    cursor.insertText(PlainLineEnds(text));
}

void CScriptPage::ReplaceTextUnmarked(const QString& text) {
    // While quiet_ is set, the document's modificationChanged does not reach the tab. ModifiedSet
    // then forces the document's flag back to the tab's mark, so for an unmarked tab the new text
    // becomes the clean point.
    quiet_ = true;
    SetText(text);
    quiet_ = false;
    ModifiedSet(IsModified());
}

QTextCursor CScriptPage::TextCursor() const {
    // Reads the attached editor's live caret when there is one, so the commands see the selection
    // the user sees.
    return caret_ ? caret_->Cursor() : ownCaret_;
}

void CScriptPage::SetTextCursor(const QTextCursor& cursor) {
    if (caret_)
        caret_->SetCursor(cursor);
    else
        ownCaret_ = cursor;
}

}  // namespace vqz::ide

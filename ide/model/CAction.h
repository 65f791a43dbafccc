#pragma once
// One step of a call-flow model: the begin action, playing a message (with or without
// collecting DTMF digits), hanging up, a condition, or recording a message. It owns its
// parameters, its ports (CLink) and its rendered bitmap; its model holds it.
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "ide/model/ActionKinds.h"
#include "ide/model/ModelRefs.h"

class QPainter;

namespace vqz::ide {

class CLink;
class CModel;

class CAction {
public:
    // One parameter.
    struct Vars {
        uint8_t type = vtText;
        QString value;
        QString min;  // bounds of an integer parameter, empty for texts
        QString max;
        QString label;  // the property grid's row caption
        uint8_t view = vwText;
        bool operator==(const Vars&) const = default;
    };

    // A new action of a kind with its default ports, name, comment and parameters, rendered.
    CAction(int32_t left, int32_t top, CModel* owner, int32_t id, int32_t kind);
    // A copy of source's key, texts, parameters and geometry for newOwner: not selected,
    // without ports or links (the model's deep copy adds them), rendered.
    CAction(const CAction& source, CModel* newOwner);
    // Disconnects every link that ends here, then destroys the ports.
    ~CAction();
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    void InitKind(int32_t kind, int32_t id);
    // Appends a parameter with empty texts and returns it.
    Vars& AddVar();
    // Computes the size and redraws the bitmap (and the owner's back bitmap there). An action
    // of a model that no tab shows (an undo copy) keeps no bitmap.
    void Render();
    // Marks the action selected and registers the ends of its links with the model.
    void Select();
    void Deselect();

    // Hit tests on canvas coordinates, all strict.
    bool Contains(int x, int y) const;
    bool IconContains(int x, int y) const;
    bool InputPortContains(int x, int y) const;
    int OutputPortAt(int x, int y) const;  // -1 for none
    CLink* LinkAt(int x, int y) const;     // the first connected output passing near

    // The icon's outline in a colour (a Windows colour value).
    void DrawFrame(QPainter& painter, int32_t color) const;
    // Tidies every link that starts or ends here.
    void RerouteLinks();

    // The action's part of the model file.
    void WriteXml(QStringList& lines) const;
    void WriteVar(QStringList& lines, const Vars& var) const;

    // The box and the icon on the canvas.
    QRect Rect() const { return QRect(left, top, width, height); }
    QRect IconRect() const { return QRect(left + space + 8, top, 32, 32); }
    // The comment lines as one text (the canvas's hint).
    QString CommentText() const { return Comments.join(QLatin1Char('\n')); }
    CLink* Output(int index) const;
    bool IsCondition() const { return Kind == akIf; }
    // The label of condition number (from 1): the text of "compIf", a blank and the number.
    static QString ConditionLabel(int number);
    // A comment text as lines: CR LF, LF or a CR alone ends a line; a final line end starts no
    // line of its own.
    static QStringList CommentLines(const QString& text);

    std::vector<Vars> Parameters;
    std::vector<std::unique_ptr<CLink>> Outputs;
    std::unique_ptr<CLink> Input;
    std::vector<CAction*> Predecessors;    // one entry per link that ends here
    std::vector<int32_t> PredecessorPorts;  // the output port of that predecessor
    CModel* Owner = nullptr;
    int32_t Kind = akPointer;
    QString typeName;
    int32_t Id = 0;
    ActionKey Key = 0;  // the identity by which holders outside the model name it
    QString name;
    QStringList Comments;
    int32_t VisitCount = 0;  // the generator's working state
    QImage Bitmap;            // null until rendered
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t labelWidth = 0;
    int32_t labelHeight = 8;
    int32_t space = 4;
    bool Selected = false;

private:
    void ComputeSize();
    void UnregisterLinkEnds();
};

}  // namespace vqz::ide

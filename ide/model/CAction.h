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
#include <utility>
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
    QRect Rect() const { return QRect(left_, top_, width_, height_); }
    QRect IconRect() const { return QRect(left_ + space_ + 8, top_, 32, 32); }
    // The comment lines as one text (the canvas's hint).
    QString CommentText() const { return comments_.join(QLatin1Char('\n')); }
    CLink* Output(int index) const;
    bool IsCondition() const { return kind_ == akIf; }
    // The label of condition number (from 1): the text of "compIf", a blank and the number.
    static QString ConditionLabel(int number);
    // A comment text as lines: CR LF, LF or a CR alone ends a line; a final line end starts no
    // line of its own.
    static QStringList CommentLines(const QString& text);

    // What the action is and how its model names it: the id is its position among the model's
    // (or the clipboard's) actions, the key its identity; the model gives both.
    CModel* Model() const { return owner_; }
    int32_t Kind() const { return kind_; }
    const QString& TypeName() const { return typeName_; }
    int32_t Id() const { return id_; }
    ActionKey Key() const { return key_; }
    // The selection mark it is drawn with.
    bool Selected() const { return selected_; }

    // The texts the user edits and a model file restores; setting one does not redraw.
    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    void SetTypeName(const QString& typeName) { typeName_ = typeName; }
    const QStringList& Comments() const { return comments_; }
    void SetComments(const QStringList& comments) { comments_ = comments; }
    const std::vector<Vars>& Parameters() const { return parameters_; }
    void SetParameters(const std::vector<Vars>& parameters) { parameters_ = parameters; }
    // Parameter index (from 0), none outside.
    Vars* Parameter(int index);
    const Vars* Parameter(int index) const;
    void RemoveLastVar();

    // The ports. An output port added or removed goes last; a removed port takes its link
    // with it. A model file restores an action's ports as it lists them.
    const std::vector<std::unique_ptr<CLink>>& Outputs() const { return outputs_; }
    CLink* Input() const { return input_.get(); }
    CLink& AddOutput(int32_t color);
    void RemoveLastOutput();
    CLink& SetInput(int32_t color);
    void RemoveInput();
    // A condition's count went from oldCount to newCount: each new condition adds a port and
    // its value parameter (numbered after the port), each dropped one takes the last of both.
    void ChangeConditionCount(int oldCount, int newCount);
    // The links that end here, one entry each: the action they start from and its port. Only
    // connecting and disconnecting a link changes them.
    const std::vector<CAction*>& Predecessors() const { return predecessors_; }
    const std::vector<int32_t>& PredecessorPorts() const { return predecessorPorts_; }
    // Puts the links that end here in the order a model file lists them (by the source's id
    // and port, each at most once); those it leaves out follow in the order they had.
    void OrderPredecessors(const std::vector<std::pair<int32_t, int32_t>>& listed);

    // Geometry on the canvas. The size follows from the name and the ports when the action is
    // rendered; a model file restores the spacing it was drawn with.
    int32_t Left() const { return left_; }
    int32_t Top() const { return top_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t LabelWidth() const { return labelWidth_; }
    int32_t LabelHeight() const { return labelHeight_; }
    int32_t Space() const { return space_; }
    void MoveTo(int32_t left, int32_t top);
    void MoveBy(int32_t dx, int32_t dy) { MoveTo(left_ + dx, top_ + dy); }
    void SetLayout(int32_t width, int32_t height, int32_t labelWidth, int32_t labelHeight, int32_t space);
    // The rendered picture, null until rendered and for an action of an undo copy.
    const QImage& Bitmap() const { return bitmap_; }

private:
    friend class CLink;   // connecting and disconnecting register the link here
    friend class CModel;  // numbers, names, selects and deep-copies its actions

    void AddPredecessor(CAction* source, int32_t port);
    void RemovePredecessor(const CAction* source, int32_t port);

    std::vector<Vars> parameters_;
    std::vector<std::unique_ptr<CLink>> outputs_;
    std::unique_ptr<CLink> input_;
    std::vector<CAction*> predecessors_;    // one entry per link that ends here
    std::vector<int32_t> predecessorPorts_;  // the output port of that predecessor
    CModel* owner_ = nullptr;
    int32_t kind_ = akPointer;
    QString typeName_;
    int32_t id_ = 0;
    ActionKey key_ = 0;  // the identity by which holders outside the model name it
    QString name_;
    QStringList comments_;
    QImage bitmap_;  // null until rendered
    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t labelWidth_ = 0;
    int32_t labelHeight_ = 8;
    int32_t space_ = 4;
    bool selected_ = false;

    void ComputeSize();
    void UnregisterLinkEnds();
};

}  // namespace vqz::ide

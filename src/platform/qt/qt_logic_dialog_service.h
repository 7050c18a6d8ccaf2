#pragma once

#include "platform/logic_dialog_service.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <map>
#include <typeindex>
#include <typeinfo>

class QWidget;

namespace Skorvan {

// The widgets of one logic dialog. A view shows what its logic object holds and forwards the user's
// acts to it; its buttons call press(), which asks the logic whether the dialog may close.
class logic_dialog_view : public QDialog {
public:
    logic_dialog_view(logic_dialog& logic, QWidget* parent);

    // Runs the button's handler in the logic and closes when it agrees; a refusal keeps the dialog
    // open so the view can show the marks the logic set.
    void press(logic_dialog_result button);

    logic_dialog& logic() const { return logic_; }

protected:
    // Called after a press the logic refused, to redraw marks and texts.
    virtual void refresh() {}

private:
    logic_dialog& logic_;
};

// Logic dialogs as window-modal Qt dialogs. Each kind of logic object is drawn by the view
// registered for its type; Escape and the close box dismiss without running any button's handler.
class qt_logic_dialog_service final : public logic_dialog_service {
public:
    using view_factory = std::function<logic_dialog_view*(logic_dialog& logic, QWidget* parent)>;

    explicit qt_logic_dialog_service(QWidget* window);
    ~qt_logic_dialog_service() override;
    qt_logic_dialog_service(const qt_logic_dialog_service&) = delete;
    qt_logic_dialog_service& operator=(const qt_logic_dialog_service&) = delete;

    void register_view(std::type_index logic_type, view_factory make);
    // View is constructed from (Logic&, QWidget* parent).
    template <class Logic, class View>
    void register_view()
    {
        register_view(typeid(Logic), [](logic_dialog& logic, QWidget* parent) -> logic_dialog_view* {
            return new View(static_cast<Logic&>(logic), parent);
        });
    }

    void show(logic_dialog& dialog, completion done) override;
    void dismiss(logic_dialog& dialog) override;

    // The most recently opened dialog still on screen, or none.
    logic_dialog_view* open_dialog() const { return latest_.data(); }

private:
    QPointer<QWidget> window_;
    std::map<std::type_index, view_factory> views_;
    std::map<logic_dialog*, QPointer<logic_dialog_view>> open_;
    QPointer<logic_dialog_view> latest_;
};

}  // namespace Skorvan

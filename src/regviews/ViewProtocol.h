#pragma once
// When a register view's changes reach the chip. The widget forwards every
// user action here and then shows the model again; the answer says whether
// the window closes and which field takes the focus.

#include <memory>
#include <optional>

#include "regviews/RegisterViewModel.h"

struct ViewAction {
    bool close = false;
    std::optional<size_t> focusField = std::nullopt;  // gets the focus with its whole text selected
};

// How a detail dialog is to be opened for a row.
struct DetailsRequest {
    bool open = false;
    uint32_t value = 0;
    bool writeMode = false;  // the dialog writes `offset` itself on OK
    uint32_t offset = 0;
    ViewAction action = {};  // when the dialog cannot open
};

class ViewProtocol {
public:
    explicit ViewProtocol(RegisterViewModel& model) : m_model(model) {}
    virtual ~ViewProtocol() = default;

    // Enter with the focus on a field, on the OK button, or elsewhere.
    virtual ViewAction EnterOnField(size_t row) = 0;
    virtual ViewAction EnterOnOk() { return Ok(); }
    virtual ViewAction EnterElsewhere() = 0;
    // A field lost the focus to another window of the program.
    virtual void FieldLeft(size_t row) = 0;
    // A check box was clicked (`choice` is its new state) or an entry of a
    // radio group or combo box chosen.
    virtual ViewAction ControlChosen(size_t row, size_t control, int choice) = 0;
    virtual DetailsRequest OpenDetails(size_t row) = 0;
    // The dialog ended; `accepted` holds its value after OK.
    virtual ViewAction DetailsClosed(size_t row, std::optional<uint32_t> accepted) = 0;

    virtual ViewAction Refresh() = 0;
    virtual ViewAction Ok() = 0;
    virtual ViewAction Apply() { return {}; }
    virtual ViewAction Cancel() = 0;

    RegisterViewModel& Model() { return m_model; }

protected:
    RegisterViewModel& m_model;
};

// The group's protocol over the model.
std::unique_ptr<ViewProtocol> MakeViewProtocol(RegisterViewModel& model);

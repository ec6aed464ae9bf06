#pragma once
// Write-through: each committed change is written at once and the view then
// re-reads its whole group.

#include "regviews/ViewProtocol.h"

class WriteThroughProtocol : public ViewProtocol {
public:
    using ViewProtocol::ViewProtocol;

    ViewAction EnterOnField(size_t row) override;
    ViewAction EnterElsewhere() override { return Refresh(); }
    void FieldLeft(size_t row) override;
    ViewAction ControlChosen(size_t row, size_t control, int choice) override;
    DetailsRequest OpenDetails(size_t row) override;
    ViewAction DetailsClosed(size_t row, std::optional<uint32_t> accepted) override;
    ViewAction Refresh() override;
    ViewAction Ok() override;
    ViewAction Cancel() override { return {.close = true}; }

    // Writes the field's value when it differs from the copy, and always in
    // configuration space; the field shows the copy again when the write
    // fails. Invalid text writes nothing.
    void Commit(size_t row);

private:
    bool WritesUnchanged() const;
    // Writes the row's dword with `value` in the row's bits; the copy takes it on success.
    bool WriteRowValue(size_t row, uint32_t value);
    uint32_t ApplyRangeRule(size_t row, uint32_t dword) const;
};

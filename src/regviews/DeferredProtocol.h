#pragma once
// Deferred write: changes stay in the fields until OK, Apply or the closing
// question writes them, register by register, each read back at once.

#include "regviews/ViewProtocol.h"

class DeferredProtocol : public ViewProtocol {
public:
    using ViewProtocol::ViewProtocol;

    ViewAction EnterOnField(size_t /*row*/) override { return Ok(); }
    ViewAction EnterElsewhere() override { return Ok(); }
    void FieldLeft(size_t row) override;
    ViewAction ControlChosen(size_t row, size_t control, int choice) override;
    DetailsRequest OpenDetails(size_t row) override;
    ViewAction DetailsClosed(size_t row, std::optional<uint32_t> accepted) override;
    ViewAction Refresh() override;
    ViewAction Ok() override;
    ViewAction Apply() override;
    ViewAction Cancel() override;

    // Whether any field differs from the copy.
    bool Changed() const;
    // Writes every register whose fields differ from the copy, in the
    // group's order, reading each back into the copy; false at the first
    // failure. Fields must hold valid text.
    bool WriteBack();

private:
    // The dword at `offset` as the fields now give it.
    uint32_t ComposedDword(uint32_t offset) const;
    bool Differs(uint32_t offset) const;
};

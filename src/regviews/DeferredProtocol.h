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
    // group's order, reading each back into the copy, and then every command
    // register with its commands withdrawn; false at the first failure.
    // Fields must hold valid text.
    bool WriteBack();

private:
    // Writes the changed registers of one section, or of every section for
    // an empty one, command registers aside.
    bool WriteChanged(std::string_view section);
    // Writes one dword and reads it back into the copy.
    bool WriteDword(uint32_t offset, uint32_t dword, bool sayFailure);
    // A button over a command register: written at once, then the view loads again.
    ViewAction Press(size_t row, const BitControl& button);
    // The dword at `offset` as the fields now give it.
    uint32_t ComposedDword(uint32_t offset) const;
    bool Differs(uint32_t offset) const;
};

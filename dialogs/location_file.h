#pragma once

// The extended dialog's command that appends the current position to Sternrad's location file
// (engine/location_record.h).

namespace vermatik {

class FieldDialog;

// The command of button "Zu Ortsdatei &hinzufügen": name, country and time zone from the
// fields, the position from the state (whose Laenge is brought into -180..180 on the way),
// appended to the file LocationFileName names, which must exist. Every refusal shows its box,
// a file that cannot be written too; a missing name or bad time zone writes nothing.
void AppendLocationRecord(FieldDialog& dialog);

}  // namespace vermatik

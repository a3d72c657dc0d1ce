# SPDX-License-Identifier: MIT
# The sentence rule of the header's contracts, for the API reference's filter
# (docs/doxygen-filter.pl) and its check (scripts/check-docs).
package Sentences;
use strict;
use warnings;
use Exporter 'import';
our @EXPORT_OK = ('split_sentences');

# The sentences of a contract's text (markers and line breaks already gone).
# A sentence ends at a full stop before the next one's first word: a capital,
# a value ("1 when ...", "-1 ..."), a parameter ("mode 0: ...", "*val ...")
# or a quoted text. A colon ends none ("QV_X, then Init(num): Data receives
# ..." is one sentence).
sub split_sentences {
    my ($t) = @_;
    return split /(?<=\.)\s+(?=[A-Za-z"(*]|-?\d)/, $t;
}

1;

#!/usr/bin/perl
# SPDX-License-Identifier: MIT
# Wraps the guides for Doxygen (make docs) so that each is a page of the
# reference and none a file of it: docs/GETTING-STARTED.md becomes the main
# page, docs/TOOL.md the page "tool"; their links to each other become
# references to those pages.
#   perl docs/doxygen-pages.pl OUT.dox
use strict;
use warnings;

my $out = shift // die "usage: doxygen-pages.pl OUT.dox\n";
my @pages = (['docs/GETTING-STARTED.md', '\mainpage'], ['docs/TOOL.md', '\page tool']);
open my $w, '>', $out or die "doxygen-pages.pl: cannot write $out: $!\n";
for my $p (@pages) {
    my ($file, $command) = @$p;
    open my $r, '<', $file or die "doxygen-pages.pl: cannot read $file: $!\n";
    my @lines = <$r>;
    close $r;
    my $title = shift @lines;
    $title =~ s/^#\s*//;
    chomp $title;
    my $body = join '', @lines;
    die "doxygen-pages.pl: $file holds */, which would end the page\n" if $body =~ m{\*/};
    $body =~ s/\]\(TOOL\.md\)/](\@ref tool)/g;
    $body =~ s/\]\(GETTING-STARTED\.md\)/](\@ref index)/g;
    print $w "/** $command $title\n$body\n*/\n\n";
}
close $w;

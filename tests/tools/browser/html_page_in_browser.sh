#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens the HTML report of the examples in headless Chromium and checks what a
# reader gets after the page's script has run: the tree with its pictures, the
# marks of the merged texts, the merged/old/new switch, the words/characters
# switch, the change links and the folding of folders; then takes a screenshot.
#   html_page_in_browser.sh REPORT_TOOL OLD.zhp NEW.zhp [SCREENSHOT.png]
set -euo pipefail
tool=$1 old=$2 new=$3 shot=${4:-}
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
    echo "no chromium here: skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

page=$work/page.html
status=0
"$tool" --format=html "$old" "$new" > "$page" || status=$?
[ "$status" -eq 1 ] || { echo "report exited with $status"; exit 1; }

fail() { echo "FAIL: $*"; exit 1; }
# Nothing on the page may reach the network.
if grep -Eq '(src|href)="?(https?:)?//' "$page" || grep -q '@import\|url(http' "$page"; then
    fail "the page refers to something outside itself"
fi

# The probe reads what the page shows (computed styles after its script ran)
# into attributes of <html>, which --dump-dom then writes out.
probe='<script>
(function(){
var h=document.documentElement,s=function(k,v){h.setAttribute("data-"+k,String(v));};
var ins=document.querySelector("ins"),del=document.querySelector("del"),sg=document.querySelector(".sg");
var cs=function(e){return getComputedStyle(e);};
s("mode",document.body.className);
s("ins",cs(ins).display+" "+cs(ins).textDecorationLine+" "+cs(ins).color);
s("del",cs(del).display+" "+cs(del).textDecorationLine+" "+cs(del).color);
s("icons",Array.prototype.filter.call(document.querySelectorAll(".lb"),function(i){
  var b=getComputedStyle(i,"::before");
  return b.backgroundImage.indexOf("data:image/svg+xml")>=0&&b.width==="16px";}).length);
document.getElementById("next").click();document.getElementById("next").click();
var here=document.querySelector(".here");s("second",here?here.id:"none");
var f=document.querySelector("details.f.changed details");
var hf=function(){return f.getBoundingClientRect().height;};
var hs=f.querySelector("summary").getBoundingClientRect().height;
s("openheight",hf()>hs);f.open=false;
s("closedheight",hf()-hs);
document.querySelector("input[value=new]").click();s("clicked",document.body.className);
var shown=function(){return Array.prototype.filter.call(document.querySelectorAll(".tx.c,.tx.w"),
  function(e){return getComputedStyle(e).display!=="none";}).map(function(e){return e.classList[1];}).join("");};
s("granularity",document.body.getAttribute("data-granularity"));s("shown",shown());
document.querySelector("input[value="+(document.body.getAttribute("data-granularity")==="word"?"char":"word")+"]").click();
s("toggled",shown());
})();
</script></body></html>'
# The page ends with the line "</body></html>"; the probe goes in front of it.
[ "$(tail -n 1 "$page")" = "</body></html>" ] || fail "the page does not end as a page"
probed=$work/probed.html
{ sed '$d' "$page"; printf '%s\n' "$probe"; } > "$probed"

run_browser() {
    local profile
    profile=$(mktemp -d "$work/profile.XXXX")
    local sandbox=()
    [ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
    timeout 60 "$browser" --headless --disable-gpu --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --user-data-dir="$profile" "${sandbox[@]}" \
        "$@" 2>/dev/null
}

for mode in merged old new; do
    dom=$(run_browser --dump-dom "file://$probed?mode=$mode")
    attr() { sed -n "s/.*<html[^>]* data-$1=\"\([^\"]*\)\".*/\1/p" <<<"$dom" | head -1; }
    [ "$(attr mode)" = "$mode" ] || fail "$mode: the switch did not take the mode from the address"
    [ "$(attr icons)" -ge 14 ] || fail "$mode: only $(attr icons) tree pictures shown"
    [ "$(attr second)" = "p0c1" ] || fail "$mode: 'next change' twice went to $(attr second)"
    [ "$(attr openheight)" = "true" ] || fail "$mode: an open folder hides its contents"
    [ "$(attr closedheight)" = "0" ] || fail "$mode: a closed folder still shows its contents ($(attr closedheight))"
    [ "$(attr clicked)" = "new" ] || fail "$mode: clicking the switch did not change the text"
    case $mode in
        merged)
            [ "$(attr del)" = "inline line-through rgb(221, 0, 0)" ] || fail "deletion: $(attr del)"
            [ "$(attr ins)" = "inline underline rgb(0, 0, 221)" ] || fail "insertion: $(attr ins)"
            ;;
        old)
            [ "$(attr ins | cut -d' ' -f1)" = "none" ] || fail "old text shows insertions"
            [ "$(attr del)" = "inline none rgb(0, 0, 0)" ] || fail "old text: $(attr del)"
            ;;
        new)
            [ "$(attr del | cut -d' ' -f1)" = "none" ] || fail "new text shows deletions"
            [ "$(attr ins)" = "inline none rgb(0, 0, 0)" ] || fail "new text: $(attr ins)"
            ;;
    esac
    # The one field that differs between the granularities shows in characters.
    [ "$(attr granularity)" = "char" ] || fail "$mode: the page opened in $(attr granularity)"
    [ "$(attr shown)" = "c" ] || fail "$mode: the fields shown are '$(attr shown)', not the characters'"
    [ "$(attr toggled)" = "w" ] || fail "$mode: the switch to words shows '$(attr toggled)'"
    grep -q '<span id="total">12</span>' <<<"$dom" || fail "$mode: the count of changes is not 12"
    grep -q 'Открытие Как открыть <del>файл</del><ins>документ</ins>' <<<"$dom" \
        || fail "$mode: the merged title of Открытие is not marked"
done

# Words: asked for in the address, and the page of --words, open in words and
# switch back to characters.
words_page=$work/words.html
status=0
"$tool" --words --format=html "$old" "$new" > "$words_page" || status=$?
[ "$status" -eq 1 ] || { echo "report in words exited with $status"; exit 1; }
{ sed '$d' "$words_page"; printf '%s\n' "$probe"; } > "$work/words-probed.html"
for address in "file://$probed?granularity=word" "file://$work/words-probed.html"; do
    dom=$(run_browser --dump-dom "$address")
    attr() { sed -n "s/.*<html[^>]* data-$1=\"\([^\"]*\)\".*/\1/p" <<<"$dom" | head -1; }
    [ "$(attr granularity)" = "word" ] || fail "$address: opened in $(attr granularity)"
    [ "$(attr shown)" = "w" ] || fail "$address: the fields shown are '$(attr shown)', not the words'"
    [ "$(attr toggled)" = "c" ] || fail "$address: the switch to characters shows '$(attr toggled)'"
    grep -q 'Укажите имя <del>файла</del><ins>документа</ins> и нажмите' <<<"$dom" \
        || fail "$address: the merged text in words is not marked"
done

# The page with moves: the moved pictures, the link from one end of a move to
# the other (opening the folded folder around it), the change links going on
# from there and stopping at every move, and the switch on a moved, edited topic.
moves_page=$work/moves.html
status=0
"$tool" --moves --format=html "$old" "$new" > "$moves_page" || status=$?
[ "$status" -eq 1 ] || { echo "report with moves exited with $status"; exit 1; }
moves_probe='<script>
(function(){
var h=document.documentElement,s=function(k,v){h.setAttribute("data-"+k,String(v));};
var pic=function(sel){var e=document.querySelector(sel);
  var b=e&&getComputedStyle(e,"::before");return b&&b.backgroundImage.indexOf("data:image/svg+xml")>=0&&b.width==="16px";};
s("pictures",[".f.movedhere>summary>.lb",".f.movedaway>summary>.lb",".t.movedhere>.lb",".t.movedaway>.lb"].filter(pic).length);
var moved=document.getElementById("p0mt1h").closest(".chg");
var folder=moved.parentElement;folder.open=false;
var shut=function(){return folder.getBoundingClientRect().height-folder.querySelector("summary").getBoundingClientRect().height;};
s("hidden",shut());
document.querySelector("a.mvl[href=\"#p0mt1h\"]").click();
s("reopened",folder.open&&shut()>0);
var here=document.querySelectorAll(".here");s("current",here.length===1?here[0].id:"none");
s("hash",location.hash);
document.getElementById("next").click();s("after",document.querySelector(".here").id);
var seen=0,ids={};
for(var i=0;i<14;i++){document.getElementById("next").click();ids[document.querySelector(".here").id]=1;}
for(var id in ids){if(/moved(here|away)/.test(document.getElementById(id).className))seen++;}
s("visited",Object.keys(ids).length);s("movesvisited",seen);
var ins=moved.querySelector("ins");s("ins",getComputedStyle(ins).display);
})();
</script></body></html>'
[ "$(tail -n 1 "$moves_page")" = "</body></html>" ] || fail "the page with moves does not end as a page"
{ sed '$d' "$moves_page"; printf '%s\n' "$moves_probe"; } > "$work/moves-probed.html"
for mode in merged old; do
    dom=$(run_browser --dump-dom "file://$work/moves-probed.html?mode=$mode")
    attr() { sed -n "s/.*<html[^>]* data-$1=\"\([^\"]*\)\".*/\1/p" <<<"$dom" | head -1; }
    [ "$(attr pictures)" = "4" ] || fail "moves: only $(attr pictures) of the 4 moved pictures shown"
    [ "$(attr hidden)" = "0" ] || fail "moves: closing the folder did not hide the moved topic"
    [ "$(attr reopened)" = "true" ] || fail "moves: the link did not open the folder of the other end"
    [ "$(attr current)" = "p0c5" ] || fail "moves: the link made $(attr current) the current change"
    [ "$(attr hash)" = "#p0mt1h" ] || fail "moves: the address is $(attr hash) after the link"
    [ "$(attr after)" = "p0c6" ] || fail "moves: 'next change' after the link went to $(attr after)"
    [ "$(attr visited)" = "14" ] || fail "moves: the change links visited $(attr visited) of 14 changes"
    [ "$(attr movesvisited)" = "6" ] || fail "moves: the change links stopped at $(attr movesvisited) of 6 moved items"
    grep -q '<span id="total">14</span>' <<<"$dom" || fail "moves: the count of changes is not 14"
    grep -q 'перемещено сюда 2, перемещено отсюда 2' <<<"$dom" || fail "moves: the counts lack the moves"
    case $mode in
        merged) [ "$(attr ins)" = "inline" ] || fail "moves: the merged text hides the insertion" ;;
        old) [ "$(attr ins)" = "none" ] || fail "moves: the old text shows the insertion" ;;
    esac
done

png=${shot:-$work/shot.png}
run_browser --window-size=1000,760 --hide-scrollbars --screenshot="$png" "file://$page" >/dev/null
[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "no screenshot"
[ "$(stat -c %s "$png")" -gt 10000 ] || fail "the screenshot is blank"
echo "ok: tree, marks, both switches, change links, folding and moves as a reader gets them"

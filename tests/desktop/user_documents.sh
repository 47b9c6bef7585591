#!/usr/bin/env bash
# Every unit panel of the window named in the user documents that list the
# panels, none of which is made from the tables: the guide's page table,
# both manual pages, the AppStream description, the desktop entry's
# Chinese keywords and the README's page list. The panels come from the
# window's own table (unit_panel_list): a panel added without its
# documents fails here, naming the document and the panel.
# Usage: user_documents.sh SOURCE_DIR UNIT_PANEL_LIST
set -euo pipefail
src=$1 list=$2

# The English name of each caption's quantity, as the English documents
# write it.
declare -A english=(
  [长度]=length [质量]=mass [面积]=area [体积]=volume [压强]=pressure
  [光照度]=illuminance [光亮度]=luminance [吸收剂量]="absorbed dose"
  [剂量当量]="dose equivalent" [磁场强度]="magnetic field strength"
  [线密度]="linear density" [磁感应强度]="magnetic induction" [温度]=temperature
)

# The part of a file between a line matching START and the next line
# matching END (the whole file where START is empty).
part() {
  local file=$1 start=$2 end=$3
  if [[ -z $start ]]; then cat "$file"; else sed -n "\\|$start|,\\|$end|p" "$file"; fi
}

guide=$(part "$src/docs/guide-zh.md" '^## 五个页面' '^## 换算方法')
man_en=$(part "$src/packaging/man/lianghengtong.1" '^\.SH DESCRIPTION' '^\.SH OPTIONS')
man_zh=$(part "$src/packaging/man/lianghengtong.zh_CN.1" '' '')
meta=$(part "$src/packaging/org.lianghengtong.LiangHengTong.metainfo.xml" '<description>' '</description>')
keywords=$(grep '^Keywords\[zh_CN\]=' "$src/packaging/org.lianghengtong.LiangHengTong.desktop")
readme=$(part "$src/README.md" '^## The pages' '^## Installing')

faults=0
missing() { echo "FAIL: $1 does not name the panel $2"; faults=$((faults + 1)); }

panels=0
while IFS=$'\t' read -r caption _; do
  panels=$((panels + 1))
  # The caption's quantity: without "单位" and a part in parentheses
  # (体积（容积）单位 -> 体积).
  q=${caption%单位}
  q=${q%%（*}
  en=${english[$q]:-}
  if [[ -z $en ]]; then
    echo "FAIL: $caption: no English name in tests/desktop/user_documents.sh; add it there and to the English documents"
    faults=$((faults + 1))
  else
    grep -qiF -- "$en" <<<"$man_en" || missing "packaging/man/lianghengtong.1 (DESCRIPTION)" "$caption ($en)"
    grep -qiF -- "$en" <<<"$meta" || missing "the metainfo's English description" "$caption ($en)"
  fi
  grep -qF -- "$q" <<<"$guide" || missing "docs/guide-zh.md (五个页面)" "$caption"
  grep -qF -- "$q" <<<"$man_zh" || missing "packaging/man/lianghengtong.zh_CN.1" "$caption"
  grep -qF -- "$q" <<<"$(grep 'xml:lang="zh-CN"' <<<"$meta")" || missing "the metainfo's zh-CN description" "$caption"
  grep -qF -- ";$q;" <<<";${keywords#*=}" || missing "the desktop entry's Keywords[zh_CN]" "$caption"
  grep -qF -- "$q" <<<"$readme" || missing "README.md (The pages)" "$caption"
done < <("$list")

((panels > 0)) || { echo "FAIL: $list listed no panel"; exit 1; }
((faults == 0)) || exit 1
echo "every one of the $panels unit panels is named in the user documents"
